#pragma once
// The shore waves of a map, from its wave file: breaking-wave coasts, foam lines and wavelet
// coasts, stepped in that order, and the textures they draw with.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine3d/water/FicheroOlas.h"
#include "engine3d/water/LineaEspuma.h"
#include "engine3d/water/TramoOlas.h"

class COlas {
public:
    // A wave file held in memory; new coasts are not pre-run. 0, or 1 (nothing kept).
    [[nodiscard]] int CargarDeMemoria(const uint8_t* datos, size_t tamano, int32_t pasosPorSegundo);
    // A named file; new coasts are pre-run so the shore does not start empty. 1 when it cannot
    // be read or is malformed.
    [[nodiscard]] int Cargar(const char* nombre, int32_t pasosPorSegundo);
    void End();
    bool EstaCargado() const { return cargado; }
    void Actualizar();

    const std::vector<std::unique_ptr<CTramoOlas>>& DarTramosOlas() const { return olas; }
    const std::vector<std::unique_ptr<CTramoOlas>>& DarTramosOndas() const { return ondas; }
    const std::vector<CLineaEspuma>& DarEspumas() const { return espumas; }
    const std::vector<TTexturaOlas>& DarTexturas() const { return texturas; }
    // A record's texture, or none (drawn untextured) for an index the file does not hold.
    const TTexturaOlas* DarTextura(int32_t indice) const;

private:
    int Construir(const TFicheroOlas& fichero, bool sinPreejecutar, int32_t pasosPorSegundo);

    bool cargado = false;
    std::vector<std::unique_ptr<CTramoOlas>> olas;
    std::vector<CLineaEspuma> espumas;
    std::vector<std::unique_ptr<CTramoOlas>> ondas;
    std::vector<TTexturaOlas> texturas;
    std::vector<uint8_t> bloqueTexturas;
};
