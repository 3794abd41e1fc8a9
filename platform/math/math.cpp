/*
 * Builds and converts quaternion rotations and builds, combines and inverts 4x4 float matrices for
 * placing objects and cameras. Angles come in and go out in degrees and are turned to radians
 * inside. Euler angles, an axis turn or a look direction become a unit quaternion, TRS turns that
 * into a matrix, and View inverts such a matrix to get the camera's. Matrices are column-major and
 * multiply column vectors, so in a product the right-hand one acts first: projection * view *
 * model. No function keeps state between calls.
 */
#include "platform/math/math.h"

#include <bit>
#include <cstdint>

namespace rs {

// The quaternion holds half the angle: 90 degrees about Y gives h = 45 degrees and (0, 0.707, 0,
// 0.707).
Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 a = axis.Normalized();
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

namespace {
// A turn about a unit axis; a turn of exactly +0 degrees is the identity bit for bit (sin 0 and
// cos 0 are exact), so poses full of zero angles skip the sine and cosine.
Quat AxisTurn(float degrees, Vec3 axis) {
    // Compares bits, not values, so -0 takes the long way: its sine is -0, and the signs of the
    // zeros in the result would differ from Identity().
    if (std::bit_cast<uint32_t>(degrees) == 0) return Quat::Identity();
    // AngleAxis with the normalising of the axis left out: a unit axis comes out of it as it
    // went in, bit for bit.
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
}
}  // namespace

Quat Quat::Euler(Vec3 d) {
    // Applied Z first, then X, then Y: q = qy * qx * qz.
    return (AxisTurn(d.y, {0, 1, 0}) * AxisTurn(d.x, {1, 0, 0}) * AxisTurn(d.z, {0, 0, 1})).Normalized();
}

Quat Quat::Normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    // Too short to have a direction; dividing would blow up, so it counts as no turn.
    if (l < 1e-12f) return Identity();
    return {x / l, y / l, z / l, w / l};
}

// Brings an angle into [0, 359.9995). fmod keeps the sign, so -450 becomes -90 and then 270.
// Angles a hair under a full turn snap to 0, so that rounding noise such as -0.0001 does not read
// as 359.9999.
static float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 359.9995f) a = 0.0f;
    return a;
}

Vec3 Quat::EulerAngles() const {
    // Inverse of qy * qx * qz for a rotation matrix R = Ry * Rx * Rz.
    Quat q = Normalized();
    // The sine of the pitch, read off one element of R. Rounding can carry it just past 1, where
    // asin would give NaN, hence the clamp.
    float sx = 2.0f * (q.w * q.x - q.y * q.z);
    sx = std::clamp(sx, -1.0f, 1.0f);
    float ex, ey, ez;
    // Within about 0.26 degrees of straight up or down the cosine of the pitch nearly vanishes,
    // and the atan2 arguments of the other branch with it.
    if (std::fabs(sx) > 0.99999f) {
        // Gimbal lock: pitch is +-90, fold roll into yaw.
        ex = std::asin(sx);
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        ez = 0.0f;
    } else {
        ex = std::asin(sx);
        // Both arguments carry the cosine of the pitch as a factor; it is positive here, so it
        // cancels in atan2. The same holds for the roll below.
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    }
    // Pitch comes from asin as -90 to 90, so looking the other way reads as 270 to 360: -30 comes
    // out as 330.
    return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    if (f.SqrLength() < 1e-12f) return Identity();
    Vec3 r = Cross(up, f);
    // `up` runs along the view direction, so it gives no right vector. World Z stands in for it,
    // and if the view runs along Z too, X is taken as the right.
    if (r.SqrLength() < 1e-10f) r = Cross(Vec3{0, 0, 1}, f).SqrLength() > 1e-10f ? Cross(Vec3{0, 0, 1}, f) : Vec3{1, 0, 0};
    r = r.Normalized();
    // Already unit length, since f and r are perpendicular units. `up` is thus only a hint: the
    // real up is squared to the view direction.
    Vec3 u = Cross(f, r);
    // Rotation matrix with columns r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    // The trace equals 4w² - 1. Each branch divides by four times a component that is large
    // enough, never one near zero. A half turn about Y has trace -1 and w = 0; the m11 branch gets
    // s = 4 and q = (0, 1, 0, 0).
    float tr = m00 + m11 + m22;
    Quat q;
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

float Angle(Quat a, Quat b) {
    // atan2 of the relative rotation stays accurate for tiny angles, where acos of a dot does not.
    Quat r = a.Normalized().Inverse() * b.Normalized();
    float v = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    // q and -q are the same turn; fabs treats them alike and keeps the result within 0 to 180
    // degrees.
    return 2.0f * std::atan2(v, std::fabs(r.w)) * kRad2Deg;
}

Quat Slerp(Quat a, Quat b, float t) {
    float d = Dot(a, b);
    // Negating b leaves its rotation unchanged but makes the blend take the shorter way round.
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // Nearly equal rotations: sin(th) below would be close to zero, so a straight blend is used.
    // This also keeps a dot rounded above 1 away from acos.
    if (d > 0.9995f) {
        Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        return r.Normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

// Scales first, then rotates, then moves. Each scale factor multiplies a whole column. q must be
// of unit length, as it is not normalised here.
Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.m[0] = (1 - 2 * (yy + zz)) * s.x; r.m[1] = 2 * (xy + wz) * s.x;       r.m[2] = 2 * (xz - wy) * s.x;       r.m[3] = 0;
    r.m[4] = 2 * (xy - wz) * s.y;       r.m[5] = (1 - 2 * (xx + zz)) * s.y; r.m[6] = 2 * (yz + wx) * s.y;       r.m[7] = 0;
    r.m[8] = 2 * (xz + wy) * s.z;       r.m[9] = 2 * (yz - wx) * s.z;       r.m[10] = (1 - 2 * (xx + yy)) * s.z; r.m[11] = 0;
    r.m[12] = t.x; r.m[13] = t.y; r.m[14] = t.z; r.m[15] = 1;
    return r;
}

Mat4 Mat4::Translate(Vec3 t) { return TRS(t, Quat::Identity(), Vec3::One()); }

Mat4 Mat4::Perspective(float fovYDeg, float aspect, float n, float f) {
    Mat4 r;
    float t = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
    // Elements not set below must be 0, m[15] above all, so that w comes from z alone.
    for (float& v : r.m) v = 0;
    r.m[0] = t / aspect;
    r.m[5] = t;
    // Maps z = -n to -1 and z = -f to 1 after the divide by w. With n = 1 and f = 3 this is -2 and
    // m[14] is -3: z = -3 gives 6 - 3 = 3 over w = 3. n and f must differ.
    r.m[10] = -(f + n) / (f - n);
    r.m[11] = -1;
    r.m[14] = -2 * f * n / (f - n);
    return r;
}

// Maps the box to -1..1 on each axis; with l = 0 and rr = 1920, x = 0 goes to -1 and 1920 to 1.
// Opposite sides must differ. Elements not set here keep their values from a default Mat4.
Mat4 Mat4::Ortho(float l, float rr, float b, float t, float n, float f) {
    Mat4 r;
    r.m[0] = 2 / (rr - l);
    r.m[5] = 2 / (t - b);
    r.m[10] = -2 / (f - n);
    r.m[12] = -(rr + l) / (rr - l);
    r.m[13] = -(t + b) / (t - b);
    r.m[14] = -(f + n) / (f - n);
    return r;
}

Mat4 Mat4::View(Vec3 eye, Quat rotation) {
    // World to camera, then flip Z so the camera looks down -Z as GL clip space expects.
    Mat4 inv = TRS(eye, rotation, Vec3::One()).Inverse();
    Mat4 flip;
    flip.m[10] = -1;
    return flip * inv;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[k * 4 + rr] * o.m[c * 4 + k];
            r.m[c * 4 + rr] = s;
        }
    return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    Vec4 r = *this * Vec4{p, 1};
    // Only a projective matrix needs the divide. A point with w near 0 comes back undivided.
    if (std::fabs(r.w) > 1e-12f && r.w != 1.0f) return r.xyz() / r.w;
    return r.xyz();
}

// With w = 0 the translation drops out; scale still applies, so the length may change.
Vec3 Mat4::MultiplyVector(Vec3 v) const { return (*this * Vec4{v, 0}).xyz(); }

// Cofactor method for any 4x4 matrix, projections included: inv is filled with the transposed
// cofactors, which are then divided by the determinant.
Mat4 Mat4::Inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // Too close to singular: the caller gets a default Mat4 and no other sign of it. A uniform
    // scale of 1e-7 already lands here, its determinant being 1e-21.
    if (std::fabs(det) < 1e-20f) return r;
    det = 1.0f / det;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * det;
    return r;
}

}  // namespace rs
