/*
 * Keeps a tree of keys and typed values in memory and stores it as a text file. Keys sit in one
 * sorted map under their full path, case-folded, beside the spelling they were created with;
 * values are held the same way inside each key. Load replaces everything through Parse, which
 * rebuilds the tree with CreateKey and Set. Later changes stay in memory until Save writes out
 * what Text produces.
 */
#include "platform/Registry.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/Fs.h"

namespace plat {

namespace {

// Text writes this line first; Parse merely passes over it, so a file without it still loads.
constexpr std::string_view kHeader = "VARNHOLT-REGISTRY 1";
constexpr char kHex[] = "0123456789abcdef";

std::string Folded(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = FoldCase(c);
    }
    return out;
}

// A key path without empty components: no separators at its ends, none repeated, so that every
// subkey a walk lists has a name that leads to it.
std::string Normalized(std::string_view key) {
    std::string out;
    // Each round takes the piece up to the next backslash and drops it if empty: "\A\\B\" becomes
    // "A\B". A path of separators alone comes out empty, which CreateKey refuses.
    for (size_t start = 0; start <= key.size();) {
        size_t end = key.find('\\', start);
        end = end == std::string_view::npos ? key.size() : end;
        if (end > start) {
            out += out.empty() ? "" : "\\";
            out += key.substr(start, end - start);
        }
        start = end + 1;
    }
    return out;
}

// These characters have a meaning in the file: brackets mark a key line, "=" ends a value's name,
// "%" starts an escape, and a raw line break would split the entry. So "a=b" is written "a%3db".
bool MustEscape(unsigned char c) {
    return c < 0x20 || c == 0x7f || c == '%' || c == '=' || c == '[' || c == ']';
}

std::string Escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (MustEscape(u)) {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Two hex digits at text[i], or -1.
int HexByte(std::string_view text, size_t i) {
    if (i + 1 >= text.size()) {
        return -1;
    }
    int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// Undoes Escape; a "%" without two hex digits after it stands for itself.
std::string Unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // HexByte answers -1 when the digits are missing or wrong, which cannot be confused with a
        // byte from 0 to 255.
        int byte = text[i] == '%' ? HexByte(text, i + 1) : -1;
        if (byte >= 0) {
            out += char(byte);
            // Skips the two digits; the loop's own step covers the "%".
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string HexOf(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        unsigned char u = static_cast<unsigned char>(c);
        out += kHex[u >> 4];
        out += kHex[u & 15];
    }
    return out;
}

// Hex pairs to bytes; false when the text is not whole pairs of hex digits.
bool BytesOf(std::string_view hex, std::string& out) {
    out.clear();
    if (hex.size() % 2 != 0) {
        return false;
    }
    for (size_t i = 0; i < hex.size(); i += 2) {
        int byte = HexByte(hex, i);
        if (byte < 0) {
            return false;
        }
        out += char(byte);
    }
    return true;
}

std::string ValueText(const RegValue& value) {
    if (value.type == kRegString) {
        return "s:" + Escape(value.data);
    }
    // A number is written as eight digits, 255 as "d:000000ff". A value of this type whose data is
    // not four bytes falls through to the raw form, which keeps its exact length.
    if (value.type == kRegDword && value.data.size() == 4) {
        char digits[9];
        snprintf(digits, sizeof digits, "%08x", unsigned(DwordOf(value)));
        return std::string("d:") + digits;
    }
    std::string text = "x";
    text += std::to_string(value.type);
    text += ':';
    text += HexOf(value.data);
    return text;
}

// Reads "type:data"; false when it is not in the file format.
bool ParseValue(std::string_view text, RegValue& out) {
    size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    std::string_view type = text.substr(0, colon), data = text.substr(colon + 1);
    if (type == "s") {
        out = RegValue{kRegString, Unescape(data)};
        return true;
    }
    if (type == "d") {
        std::string bytes;
        // BytesOf serves only to prove that all eight characters are hex digits. std::stoul alone
        // would accept "0x000001" and could throw on other text.
        if (data.size() != 8 || !BytesOf(data, bytes)) {
            return false;
        }
        out = DwordValue(uint32_t(std::stoul(std::string(data), nullptr, 16)));
        return true;
    }
    // The prefix and at most nine digits are allowed, so the largest type is 999999999, which fits
    // in uint32_t and cannot make std::stoul throw.
    if (type.size() < 2 || type[0] != 'x' ||
        type.substr(1).find_first_not_of("0123456789") != std::string_view::npos ||
        type.size() > 10) {
        return false;
    }
    // The type is set before the data is checked, so on false the caller must not use out.
    out.type = uint32_t(std::stoul(std::string(type.substr(1))));
    return BytesOf(data, out.data);
}

std::string EnvOr(const char* name, const std::string& fallback) {
    const char* value = getenv(name);
    // A variable set to nothing counts as not set.
    return value && *value ? std::string(value) : fallback;
}

}  // namespace

int RegistryFile::Load(const std::string& path) {
    path_ = path;
    keys_.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // A file that does not exist is an empty registry, not an error; one that exists but
        // cannot be opened is reported with 1.
        return Exists(path) ? 1 : 0;
    }
    std::ostringstream text;
    text << in.rdbuf();
    Parse(text.str());
    return 0;
}

int RegistryFile::Save() const {
    if (path_.empty()) {
        return 1;
    }
    size_t slash = path_.find_last_of('/');
    if (slash != std::string::npos && CreateFolder(path_.substr(0, slash)) != kFsOk) {
        return 1;
    }
    // The text goes to a temporary file in the same folder, so the rename replaces the old
    // registry in one step and a reader sees either the old file or the new one. The process id
    // keeps two running programs from writing the same temporary file.
    std::string temporary = path_ + ".tmp" + std::to_string(getpid());
    FILE* out = fopen(temporary.c_str(), "wb");
    if (!out) {
        return 1;
    }
    std::string text = Text();
    bool written = fwrite(text.data(), 1, text.size(), out) == text.size();
    // The call stands before "&& written" here and in the next two lines, so it runs even after an
    // earlier failure; otherwise a failed write would leave the file open. fsync comes before the
    // rename so the new name does not reach the disk ahead of its contents.
    written = fflush(out) == 0 && written;
    written = fsync(fileno(out)) == 0 && written;
    written = fclose(out) == 0 && written;
    if (!written || rename(temporary.c_str(), path_.c_str()) != 0) {
        unlink(temporary.c_str());
        return 1;
    }
    ForgetFolder();
    return 0;
}

RegistryFile::Key* RegistryFile::FindKey(std::string_view key) {
    auto it = keys_.find(Folded(Normalized(key)));
    return it == keys_.end() ? nullptr : &it->second;
}

const RegistryFile::Key* RegistryFile::FindKey(std::string_view key) const {
    auto it = keys_.find(Folded(Normalized(key)));
    return it == keys_.end() ? nullptr : &it->second;
}

bool RegistryFile::HasKey(std::string_view key) const {
    return FindKey(key) != nullptr;
}

bool RegistryFile::CreateKey(std::string_view requested) {
    const std::string key = Normalized(requested);
    if (key.empty()) {
        return false;
    }
    // Every ancestor exists too, so a walk of subkeys finds each level.
    for (size_t end = 0; end != std::string::npos;) {
        // For "A\B\C" this visits "A", "A\B" and then the whole path, when find gives npos.
        // try_emplace leaves a key that is already there alone, with its values and first
        // spelling.
        end = key.find('\\', end + 1);
        std::string path = key.substr(0, end);
        keys_.try_emplace(Folded(path), Key{path, {}});
    }
    return true;
}

// Returns a pointer into the registry's own storage, or null when the key or the value is missing.
// Load and Remove can destroy what it points to.
const RegValue* RegistryFile::Find(std::string_view key, std::string_view name) const {
    const Key* found = FindKey(key);
    if (!found) {
        return nullptr;
    }
    auto it = found->values.find(Folded(name));
    return it == found->values.end() ? nullptr : &it->second.second;
}

bool RegistryFile::Set(std::string_view key, std::string_view name, const RegValue& value) {
    if (!CreateKey(key)) {
        return false;
    }
    // FindKey cannot return null here, because CreateKey has just succeeded for the same path.
    auto& slot = FindKey(key)->values[Folded(name)];
    // The first spelling of a name stays: setting "Width" and then "WIDTH" replaces the data but
    // keeps "Width".
    if (slot.first.empty()) {
        slot.first = std::string(name);
    }
    slot.second = value;
    return true;
}

bool RegistryFile::Remove(std::string_view key, std::string_view name) {
    Key* found = FindKey(key);
    return found && found->values.erase(Folded(name)) > 0;
}

std::vector<std::string> RegistryFile::Subkeys(std::string_view key) const {
    // The closing backslash keeps "AB" from passing as a child of "A". Since the map is sorted,
    // all descendants stand together from lower_bound on, and the walk stops at the first path
    // without the prefix.
    std::string prefix = Folded(Normalized(key)) + "\\";
    std::vector<std::string> names;
    for (auto it = keys_.lower_bound(prefix); it != keys_.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) {
            break;
        }
        // The prefix length is that of the folded path but cuts the original spelling, which works
        // because folding changes characters one for one. Deeper descendants still contain a
        // backslash and are skipped: "A\B", "A\B\C" and "A\D" give "B" and "D" for "A".
        std::string_view rest = std::string_view(it->second.name).substr(prefix.size());
        if (rest.find('\\') == std::string_view::npos) {
            names.emplace_back(rest);
        }
    }
    return names;
}

std::vector<std::pair<std::string, RegValue>> RegistryFile::Values(std::string_view key) const {
    std::vector<std::pair<std::string, RegValue>> values;
    if (const Key* found = FindKey(key)) {
        for (const auto& entry : found->values) {
            values.push_back(entry.second);
        }
    }
    return values;
}

std::string RegistryFile::Text() const {
    std::string text = std::string(kHeader) + "\n";
    for (const auto& entry : keys_) {
        text += '[';
        text += Escape(entry.second.name);
        text += "]\n";
        for (const auto& value : entry.second.values) {
            text += Escape(value.second.first);
            text += '=';
            text += ValueText(value.second.second);
            text += '\n';
        }
    }
    return text;
}

// Lines that fit neither form are skipped without an error, and the next Save leaves them out.
// When a value appears twice under a key, the later line wins.
void RegistryFile::Parse(std::string_view text) {
    keys_.clear();
    std::string current;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line == kHeader) {
            continue;
        }
        // One character cannot be both brackets, so the line has at least two and the length below
        // cannot wrap around.
        if (line.front() == '[' && line.back() == ']') {
            current = Unescape(std::string_view(line).substr(1, line.size() - 2));
            // Creating the key at once keeps keys that have no values.
            CreateKey(current);
            continue;
        }
        // The first "=" is the separator, since Escape never leaves one inside a name.
        size_t equals = line.find('=');
        RegValue value;
        if (!current.empty() && equals != std::string::npos &&
            ParseValue(std::string_view(line).substr(equals + 1), value)) {
            Set(current, Unescape(std::string_view(line).substr(0, equals)), value);
        }
    }
}

std::string UserRegistryPath() {
    // Falls back from XDG_CONFIG_HOME to .config under HOME, and to the current folder when
    // neither is set.
    std::string config = EnvOr("XDG_CONFIG_HOME", EnvOr("HOME", ".") + "/.config");
    return config + "/varnholt/registry";
}

std::string SystemRegistryPath() {
    return EnvOr("VARNHOLT_SYSTEM_REGISTRY", "/etc/xdg/varnholt/registry");
}

// Stores the lowest byte first whatever the machine's own order: 800 becomes 20 03 00 00.
RegValue DwordValue(uint32_t value) {
    RegValue out{kRegDword, std::string(4, '\0')};
    for (int i = 0; i < 4; ++i) {
        out.data[i] = char((value >> (8 * i)) & 0xff);
    }
    return out;
}

uint32_t DwordOf(const RegValue& value) {
    uint32_t number = 0;
    for (size_t i = 0; i < 4 && i < value.data.size(); ++i) {
        // Missing high bytes count as zero and bytes past the fourth are ignored. The cast to
        // unsigned char stops a byte such as 0x80 from being sign-extended over the higher ones.
        number |= uint32_t(static_cast<unsigned char>(value.data[i])) << (8 * i);
    }
    return number;
}

}  // namespace plat
