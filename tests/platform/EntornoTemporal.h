#pragma once
// Sets an environment variable for the life of a test and puts the previous value back.
#include <cstdlib>
#include <string>

class EntornoTemporal {
public:
    EntornoTemporal(const char* nombre, const char* valor) : nombre(nombre) {
        const char* anterior = std::getenv(nombre);
        habia = anterior != nullptr;
        if (habia) valorAnterior = anterior;
        ::setenv(nombre, valor, 1);
    }
    ~EntornoTemporal() {
        if (habia) {
            ::setenv(nombre.c_str(), valorAnterior.c_str(), 1);
        } else {
            ::unsetenv(nombre.c_str());
        }
    }
    EntornoTemporal(const EntornoTemporal&) = delete;
    EntornoTemporal& operator=(const EntornoTemporal&) = delete;

private:
    std::string nombre;
    std::string valorAnterior;
    bool habia = false;
};
