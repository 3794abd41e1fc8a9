/*
 * Reads one JSON text into a tree of plain values that tests index by key or position. Parse walks
 * the text once by recursive descent: the private helpers share one position by reference, and
 * each value leaves it just past its own end. Malformed input throws std::runtime_error, while
 * looking up an absent key gives a null value instead of failing.
 */
#pragma once
// Just enough JSON reading for the automation protocol's answers.
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// Just the member that matches kind is filled; the others keep their defaults, so reading a number
// from a null gives 0 and a bool gives false.
struct Json {
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    bool b = false;
    double n = 0;
    std::string s;
    std::vector<Json> a;
    std::map<std::string, Json> o;

    // An absent key, or a value that is no object, yields one shared null, so chained lookups stay
    // valid. Use has() to tell an absent key from a stored null.
    const Json& operator[](const std::string& key) const {
        static const Json null;
        auto it = o.find(key);
        return it == o.end() ? null : it->second;
    }
    // Throws std::out_of_range past the end, unlike the lookup by key.
    const Json& operator[](size_t i) const { return a.at(i); }
    bool has(const std::string& key) const { return o.count(key) > 0; }
    bool isNull() const { return kind == Kind::Null; }
    // Drops the fraction (2.9 gives 2); the number must fit an int.
    int i() const { return static_cast<int>(n); }

    // The whole text must be one value: spaces after it are fine, but "1 2" throws.
    static Json Parse(const std::string& text) {
        size_t p = 0;
        Json j = ParseValue(text, p);
        Skip(text, p);
        if (p != text.size()) throw std::runtime_error("trailing text in JSON: " + text);
        return j;
    }

private:
    static void Skip(const std::string& t, size_t& p) {
        while (p < t.size() && std::isspace(static_cast<unsigned char>(t[p]))) ++p;
    }
    static Json ParseValue(const std::string& t, size_t& p) {
        Skip(t, p);
        if (p >= t.size()) throw std::runtime_error("unexpected end of JSON");
        Json j;
        char c = t[p];
        if (c == '{') {
            j.kind = Kind::Object;
            ++p;
            Skip(t, p);
            if (t[p] == '}') return ++p, j;
            // A comma must be followed by another member, so {"a":1,} throws when '}' is read as a
            // value. A repeated key keeps its last value.
            for (;;) {
                Json key = ParseValue(t, p);
                Skip(t, p);
                if (t[p++] != ':') throw std::runtime_error("expected ':' in JSON");
                j.o[key.s] = ParseValue(t, p);
                Skip(t, p);
                if (t[p] == ',') { ++p; continue; }
                if (t[p] == '}') { ++p; return j; }
                throw std::runtime_error("expected ',' or '}' in JSON");
            }
        }
        if (c == '[') {
            j.kind = Kind::Array;
            ++p;
            Skip(t, p);
            if (t[p] == ']') return ++p, j;
            for (;;) {
                j.a.push_back(ParseValue(t, p));
                Skip(t, p);
                if (t[p] == ',') { ++p; continue; }
                if (t[p] == ']') { ++p; return j; }
                throw std::runtime_error("expected ',' or ']' in JSON");
            }
        }
        if (c == '"') {
            j.kind = Kind::String;
            ++p;
            while (p < t.size() && t[p] != '"') {
                if (t[p] == '\\') {
                    ++p;
                    char e = t[p];
                    if (e == 'n') j.s += '\n';
                    else if (e == 't') j.s += '\t';
                    else if (e == 'r') j.s += '\r';
                    else if (e == 'u') { j.s += static_cast<char>(std::strtol(t.substr(p + 1, 4).c_str(), nullptr, 16)); p += 4; }
                    else j.s += e;
                    ++p;
                } else {
                    j.s += t[p++];
                }
            }
            ++p;
            return j;
        }
        // compare stops at the end of the text, so a cut-off "tr" just fails to match and is
        // refused below as a bad number.
        if (t.compare(p, 4, "true") == 0) { p += 4; j.kind = Kind::Bool; j.b = true; return j; }
        if (t.compare(p, 5, "false") == 0) { p += 5; j.kind = Kind::Bool; return j; }
        if (t.compare(p, 4, "null") == 0) { p += 4; return j; }
        char* end = nullptr;
        j.n = std::strtod(t.c_str() + p, &end);
        // strtod leaves end at the start when it can read no number, which catches every unknown
        // token.
        if (end == t.c_str() + p) throw std::runtime_error("bad JSON value at " + t.substr(p));
        j.kind = Kind::Number;
        p = static_cast<size_t>(end - t.c_str());
        return j;
    }
};
