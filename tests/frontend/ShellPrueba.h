#pragma once
// The shell as the menus' tests see it: it records the mode switches, backlog drops, quits,
// display modes and videos asked of it, and names a current profile when told to. It is the
// shell's service for its lifetime.
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/ServiciosShell.h"

class CShellPrueba : public IServiciosShell {
public:
    CShellPrueba() { PonerServiciosShell(this); }
    ~CShellPrueba() override { PonerServiciosShell(nullptr); }
    CShellPrueba(const CShellPrueba&) = delete;
    CShellPrueba& operator=(const CShellPrueba&) = delete;

    void CambiarModoAplicacion(int32_t tipo) override { modosPedidos.push_back(tipo); }
    void PonerDescartarRetraso(bool descartar) override { descartes.push_back(descartar); }
    void SalirAplicacion() override { ++salidas; }
    bool PonerResolucion(int32_t ancho, int32_t alto, bool completa, bool, int32_t) override {
        resoluciones.push_back(std::to_string(ancho) + "x" + std::to_string(alto) +
                               (completa ? " completa" : " ventana"));
        return true;
    }
    void ReproducirVideos(const char* const* ficheros, int32_t n) override {
        for (int32_t i = 0; i < n; i++) videos.emplace_back(ficheros[i]);
    }
    void DispositivoPerdido() override { ++perdidas; }
    const char* DarNombrePerfil() const override { return perfil.c_str(); }
    int32_t GuardarPerfil() override {
        ++perfilesGuardados;
        return 0;
    }

    std::vector<int32_t> modosPedidos;
    std::vector<bool> descartes;
    int salidas = 0;
    int perdidas = 0;
    std::vector<std::string> resoluciones;
    std::vector<std::string> videos;
    std::string perfil;
    int perfilesGuardados = 0;
};
