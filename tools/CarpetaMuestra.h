#pragma once
// Every sample-data generator makes its folder under the data root the same way.
#include <filesystem>
#include <string>
#include <system_error>

namespace muestra {

// Makes the folder and its parents; false with the reason when it cannot.
inline bool CrearCarpeta(const std::filesystem::path& carpeta, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(carpeta, ec);
    if (ec) {
        error = "no se pudo crear " + carpeta.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace muestra
