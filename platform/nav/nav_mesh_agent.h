#pragma once
// A navigation agent: moves its object over the nav mesh of its agent type to a destination,
// keeping apart from other agents. The nav update (Physics phase, see nav_mesh.h) moves the
// object's position on the mesh surface (plus baseOffset) and, with updateRotation, turns it to
// face its movement. Everything runs in scaled time: at time scale 0 agents stand still.
//
// An agent enabled before a mesh exists, or too far from it, joins the crowd as soon as a mesh
// of its type is found near its object; until then it is not on the nav mesh and a destination
// given meanwhile is kept for that moment. Moving the object's transform from outside places
// the agent there on the next update (its destination is kept). Disabling the agent clears its
// destination.
#include <limits>
#include <memory>

#include "platform/math/math.h"
#include "platform/object/component.h"

struct dtCrowdAgent;  // keeps Detour out of the game's includes
struct dtCrowdAgentParams;

namespace rs {

namespace nav {
struct NavWorld;
class CorridorLength;
}

enum class ObstacleAvoidance { None, Low, Medium, High };

class NavMeshAgent : public Component {
public:
    // Tuning, read every update (change them at any time).
    int agentTypeID = 0;              // which nav mesh this agent walks (NavMeshSettings)
    float speed = 3.5f;               // top speed, m/s
    float acceleration = 8.0f;        // m/s²: how fast it reaches top speed and slows down
    float angularSpeed = 120.0f;      // degrees/s the object turns toward its movement
    float stoppingDistance = 0.0f;    // arrives (and halts) this close to the destination
    float radius = 0.5f;              // other agents keep this far from its centre
    float height = 2.0f;
    float baseOffset = 0.0f;          // the object stands this high above the mesh surface
    bool updateRotation = true;       // turn the object to face its movement
    ObstacleAvoidance obstacleAvoidance = ObstacleAvoidance::Medium;
    // Stops the agent where it is (its destination is kept); false lets it go on. A stopped
    // agent does no path work: the crowd drops its path while it stands (it still keeps clear
    // of others and is pushed by them), and its way on is planned afresh when it goes on.
    bool isStopped = false;

    // Heads for the point of the mesh nearest `target` (the end of the path is the nearest point
    // it can reach). Giving the same destination again keeps the current path. False when a mesh
    // exists but has no point for it.
    bool SetDestination(Vec3 target);
    // The point the agent heads for (on the mesh; as given while no mesh exists); its own
    // position when it has no destination.
    Vec3 destination() const;
    // A destination was given and its path is not ready yet.
    bool pathPending() const;
    // The agent follows a path (also once it has arrived at its end, until ResetPath).
    bool hasPath() const;
    // Length of the path still ahead; infinity while there is no destination or no mesh.
    float remainingDistance() const;
    // remainingDistance() <= d. Cheaper where the answer is plain: a path is never shorter than
    // the straight line to its end, so while that line is longer than d the path is not measured.
    bool RemainingWithin(float d) const;
    // The agent's velocity in m/s; exactly zero once arrived or stopped.
    Vec3 velocity() const;
    // Sets the velocity at once (zero halts the agent this instant).
    void SetVelocity(Vec3 v);
    // The velocity the agent wants before keeping clear of others.
    Vec3 desiredVelocity() const;
    // The next corner of its path it is steering toward (its own position without a path).
    Vec3 steeringTarget() const;
    // Moves the agent to the mesh point nearest `position` and clears its path; false (and the
    // object moved there anyway) when it is not on a mesh.
    bool Warp(Vec3 position);
    // Forgets the destination; the agent stands.
    void ResetPath();
    // The agent is in a crowd on a nav mesh.
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }

    NavMeshAgent();
    ~NavMeshAgent() override;
    void OnEnable() override;
    void OnDisable() override;

    // Engine internals, called by the nav update.
    void TryJoin();
    void Leave(bool keepDestination);
    void PreUpdate();
    void PostUpdate();
    nav::NavWorld* navWorld() const { return world_; }
    int crowdSlot() const { return crowdIndex_; }

private:
    const dtCrowdAgent* Agent() const;
    dtCrowdAgent* EditableAgent() const;
    bool Request();
    void Arrive();
    // Stopping on the way drops the path from the crowd; going on asks for it again.
    void Park();
    void Unpark();
    void FillParams(dtCrowdAgentParams& p) const;
    float PathDistance() const;
    // On the way: the length of the path ahead now, or, while the straight line to its end is
    // longer than anything the agent compares it with, only that line and a note to measure the
    // path when asked (before anything changes the corridor: the next crowd update, a stop).
    void MeasureAhead();
    void SetRemaining(float d);
    // remaining_, measured first if it was put off.
    float Remaining() const;
    // Surely longer than `d`, told without measuring the path.
    bool SurelyBeyond(float d) const;
    Vec3 FeetPosition() const;
    void WritePosition(Vec3 feet);

    nav::NavWorld* world_ = nullptr;
    int crowdIndex_ = -1;
    bool hasDestination_ = false;  // a destination is set (given, arrived at or still waiting)
    bool requested_ = false;       // the crowd was asked for a path to it
    bool arrived_ = false;
    bool parked_ = false;          // stopped on its way: the crowd holds no path for it meanwhile
    bool warnedOffMesh_ = false;   // said once that it is too far from the mesh to join
    Vec3 target_{};                // as the game gave it
    Vec3 destination_{};           // moved onto the mesh
    Vec3 pathEnd_{};               // where the path ended when the agent arrived
    Vec3 steering_{};
    Vec3 written_{};               // last position written to the transform
    mutable float remaining_ = std::numeric_limits<float>::infinity();
    mutable bool unmeasured_ = false;  // remaining_ is put off; straight_ is the line to the path's end
    float straight_ = 0.0f;
    mutable std::unique_ptr<nav::CorridorLength> length_;  // corners of a long way ahead, kept
    alignas(8) unsigned char appliedParams_[64]{};  // what the crowd was last told, to skip needless updates
};

}  // namespace rs
