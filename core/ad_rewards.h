#pragma once
// The station's side of the ad rewards (ads/ad_manager.h, AdRewards::inStation): pays reward
// `no` through the station's controller (1 money, 2 the missing product, 3 a loan instalment);
// false when no station controller lives.
bool PayAdRewardInStation(int no);
