#pragma once
// Textures the program fills with pixels at run time (pictures the interface draws itself), kept
// across device losses: each is a single-level 32-bit texture with 8 bits of alpha, marked
// dynamic. After a loss the same texture objects come back with new, empty surfaces of their
// sizes; their owners draw into them again. The owner registers the manager with the render
// device after Init and unregisters it before End.
#include <cstdint>
#include <memory>
#include <vector>

#include "render/device/RecursoDispositivo.h"
#include "render/textures/CreadorTexturas.h"

class CTextura;

class CGestorSuperficies : public CRecursoDispositivo {
public:
    CGestorSuperficies();
    ~CGestorSuperficies() override;
    CGestorSuperficies(const CGestorSuperficies&) = delete;
    CGestorSuperficies& operator=(const CGestorSuperficies&) = delete;

    // Empties the manager and binds its creator when the device can draw. 0, or the creator's
    // error.
    [[nodiscard]] int32_t Init(CRenderDevice* dispositivo, plat::GfxSystem* directDraw);
    // Deletes every texture handed out.
    void End();

    // A new texture of that size; without a bound creator it holds no surface yet. Null when the
    // texture cannot be created.
    CTextura* CrearSuperficie(uint32_t ancho, uint32_t alto);
    // Deletes a texture the manager handed out; false (nothing changed) for any other.
    bool DestruirSuperficie(CTextura* textura);

    void Liberar() override;
    // Binds the creator again and creates every texture anew, going on past a failure. 0, 1 when
    // one failed, or the creator's error.
    [[nodiscard]] int32_t Restaurar(CRenderDevice& dispositivo, plat::GfxSystem& sistema) override;

    bool EstaIniciado() const { return iniciado; }
    int32_t DarNumSuperficies() const { return int32_t(entradas.size()); }

private:
    struct TEntrada {
        uint32_t ancho = 0;
        uint32_t alto = 0;
        std::unique_ptr<CTextura> textura;
    };

    // Creates the entry's surface when the creator is bound; 0, or 1.
    [[nodiscard]] int CrearTextura(TEntrada& entrada);

    bool iniciado = false;
    std::vector<TEntrada> entradas;
    CCreadorTexturas creador;
};
