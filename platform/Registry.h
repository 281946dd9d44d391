#pragma once
// Settings that the program keeps between runs, stored as a small text file in place of the
// system registry: the user's file (read and written) in $XDG_CONFIG_HOME/varnholt/registry (else
// ~/.config/varnholt/registry), and a read-only system file (/etc/xdg/varnholt/registry, or the
// file named by VARNHOLT_SYSTEM_REGISTRY) that stands for the machine-wide settings.
//
// File format (UTF-8 or plain bytes, LF line ends):
//
//     VARNHOLT-REGISTRY 1
//     [Software\Quendel\Varnholt\Paths]
//     Raiz=s:/home/ana/varnholt/Data
//     Ventanas=d:0000001f
//     Icono=x3:00ff10
//
// - The first line names the format. Then sections: a key path between brackets, components
//   separated by "\", followed by that key's values, one a line: name "=" type ":" data.
// - Types: "s" a string (stored without its terminator), "d" a 32-bit number as 8 hex digits,
//   "x<n>" raw bytes of registry type n as hex pairs.
// - In key paths, names and strings every byte below 0x20, 0x7f, "%", "=", "[" and "]" is
//   written as "%" and two hex digits, so no value can break a line or a field.
// - Key paths and value names compare without letter case and keep the case they were made with.
//   An empty section (a key without values) keeps the key. Lines that cannot be read are skipped.
//
// Writing goes to a temporary file in the same folder that then replaces the old file, so a
// crash never leaves half a file.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Registry value types the program uses.
constexpr uint32_t kRegString = 1;
constexpr uint32_t kRegDword = 4;

struct RegValue {
    uint32_t type = kRegString;
    std::string data;  // a string's characters (no terminator), a number's 4 little-endian bytes
};

class RegistryFile {
public:
    // Reads the file; a missing file is an empty registry. 0, or 1 when the file exists but
    // cannot be read (the registry is then empty).
    int Load(const std::string& path);
    // Writes the whole registry to its path (temporary file, then rename); creates the folder.
    // 0 on success.
    int Save() const;
    const std::string& Path() const { return path_; }

    bool HasKey(std::string_view key) const;
    // Makes the key and its parents. Returns false for an empty key path.
    bool CreateKey(std::string_view key);
    // The value, or null when the key or value is missing.
    const RegValue* Find(std::string_view key, std::string_view name) const;
    // Sets a value, creating its key. False for an empty key path.
    bool Set(std::string_view key, std::string_view name, const RegValue& value);
    // True when the value existed.
    bool Remove(std::string_view key, std::string_view name);
    // Names of the direct subkeys of a key, in the order they sort without case.
    std::vector<std::string> Subkeys(std::string_view key) const;
    // The values of a key, in the order they sort without case.
    std::vector<std::pair<std::string, RegValue>> Values(std::string_view key) const;

    // The text of the whole registry in the file format above.
    std::string Text() const;
    // Replaces the contents with those of a text in the file format.
    void Parse(std::string_view text);

private:
    struct Key {
        std::string name;  // the path as first written
        std::map<std::string, std::pair<std::string, RegValue>> values;  // by folded name
    };
    Key* FindKey(std::string_view key);
    const Key* FindKey(std::string_view key) const;

    std::string path_;
    std::map<std::string, Key> keys_;  // by folded path
};

// $XDG_CONFIG_HOME/varnholt/registry, else $HOME/.config/varnholt/registry.
std::string UserRegistryPath();
// $VARNHOLT_SYSTEM_REGISTRY when set, else /etc/xdg/varnholt/registry.
std::string SystemRegistryPath();

// A 32-bit number as a registry value.
RegValue DwordValue(uint32_t value);
// A registry value's number: the first four bytes, little-endian (missing bytes are 0).
uint32_t DwordOf(const RegValue& value);

}  // namespace plat
