/*
 * Builds JSON text by appending: each JsonObject call adds one key and value to a growing body and
 * returns the object, so calls chain, and str() adds the braces. Escaped line breaks keep an
 * answer on one line.
 */
#pragma once
// A tiny JSON writer for the automation protocol's one-line answers.
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace app {

inline std::string JsonString(std::string_view s) {
    std::string out = "\"";
    // Bytes are read as unsigned so that UTF-8 bytes from 0x80 up are copied unchanged; as
    // negative chars they would pass the test for control characters below.
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

inline std::string JsonNumber(double v) {
    // JSON has no way to write NaN or infinity.
    if (!std::isfinite(v)) return "null";
    char buf[64];
    // Six significant digits: 1234567 comes out as 1.23457e+06, so exact whole numbers belong in
    // Int.
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// Builds one object: {"a":1,"b":"x"}.
class JsonObject {
public:
    // `json` goes in as it is, so it must already be valid JSON. Repeated keys are not detected.
    JsonObject& Raw(std::string_view key, const std::string& json) {
        body_ += (body_.empty() ? "" : ",") + JsonString(key) + ":" + json;
        return *this;
    }
    JsonObject& Str(std::string_view key, std::string_view v) { return Raw(key, JsonString(v)); }
    JsonObject& Num(std::string_view key, double v) { return Raw(key, JsonNumber(v)); }
    JsonObject& Int(std::string_view key, long long v) { return Raw(key, std::to_string(v)); }
    JsonObject& Bool(std::string_view key, bool v) { return Raw(key, v ? "true" : "false"); }
    JsonObject& Null(std::string_view key) { return Raw(key, "null"); }
    std::string str() const { return "{" + body_ + "}"; }

private:
    std::string body_;
};

}  // namespace app
