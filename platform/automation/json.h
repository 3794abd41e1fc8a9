/*
 * Turns values into JSON text and gathers them into one object: the typed adders format their
 * value and hand it to Raw, which joins the members, and str() adds the braces.
 */
#pragma once
// A tiny JSON writer for the automation protocol's one-line answers.
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/log/json_text.h"
#include "platform/math/math.h"

namespace rs {

inline std::string JsonString(std::string_view s) {
    return rs::JsonQuoted(s);
}

inline std::string JsonNumber(double v) {
    // JSON has no NaN or infinity, so both become null.
    if (!std::isfinite(v)) return "null";
    char buf[64];
    // Keeps six significant digits: 1234567 comes out as 1.23457e+06.
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

inline std::string JsonBool(bool v) { return v ? "true" : "false"; }

inline std::string JsonVec3(Vec3 v) {
    return "[" + JsonNumber(v.x) + "," + JsonNumber(v.y) + "," + JsonNumber(v.z) + "]";
}

// Builds one object: {"a":1,"b":"x"}.
class JsonObject {
public:
    JsonObject& Raw(std::string_view key, const std::string& json) {
        // The key is quoted here but json goes in as it stands, so it must already be valid JSON.
        // A repeated key is written twice.
        body_ += (body_.empty() ? "" : ",") + JsonString(key) + ":" + json;
        return *this;
    }
    JsonObject& Str(std::string_view key, std::string_view v) { return Raw(key, JsonString(v)); }
    JsonObject& Num(std::string_view key, double v) { return Raw(key, JsonNumber(v)); }
    JsonObject& Int(std::string_view key, long long v) { return Raw(key, std::to_string(v)); }
    JsonObject& Bool(std::string_view key, bool v) { return Raw(key, JsonBool(v)); }
    JsonObject& Null(std::string_view key) { return Raw(key, "null"); }
    std::string str() const { return "{" + body_ + "}"; }

private:
    std::string body_;
};

}  // namespace rs
