#pragma once
// The catalogue of single-player missions. Until it lands the catalogue stays empty.
#include <cstdint>

class CCatalogoMisiones {
public:
    // Reads the catalogue file; 0 whatever the file held.
    int32_t Cargar(const char* nombreFichero);
    void Vaciar() { cargado_ = false; }
    bool EstaCargado() const { return cargado_; }
    int32_t DarNumMisiones() const { return 0; }

private:
    bool cargado_ = false;
};

CCatalogoMisiones* DarCatalogoMisiones();
