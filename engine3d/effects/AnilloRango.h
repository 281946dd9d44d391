#pragma once
// A range ring on the ground around a troop: a flat textured ring that grows to its radius when
// it is first shown, flashing as it does, and then pulses softly. The troop presentation makes
// one through the scenery, moves it with the troop every tick and drops it when the ring is no
// longer wanted; the effects list steps, blends and draws it in its last pass.
#include <array>
#include <cstdint>

#include "base/Vector3.h"
#include "engine3d/effects/EntidadGrafica.h"

// Ring styles: the medic's, the centurion's and a weapon's range.
constexpr int32_t kAnilloMedico = 0;
constexpr int32_t kAnilloCenturion = 1;
constexpr int32_t kAnilloAlcance = 2;
// The effect cell of style 0; styles 1 and 2 take the next ones.
constexpr int32_t kCeldaAnillo = 28;
constexpr int32_t kSegmentosAnillo = 12;

class CAnilloRango : public CEntidadGrafica {
public:
    CAnilloRango() = default;
    ~CAnilloRango() override = default;

    // Around (x, y, z) with the radius and style; a fully grown ring shows no growth and no
    // flash. 0.
    int32_t Init(CListaEfectos* nuevaLista, float x, float y, float z, float nuevoRadio,
                 int32_t nuevoEstilo, bool crecido);
    void PonerPosicion(float x, float y, float z) { posicion = CrearVector3(x, y, z); }
    // Takes effect at the next frame.
    void PonerRadio(float nuevo) { radio = nuevo; }

    void Interpolar(void* contexto, float t) override;
    void Dibujar(CRenderContext* contexto) override;
    void Actualizar(uint32_t tiempoMs) override;
    float DarClaveOrden() override { return 0.0f; }
    // The centre +- 10, or +- the radius when that is larger.
    void DarCaja(TVector3* minimo, TVector3* maximo) override;
    int32_t DarPasada() const override { return 1; }

    // The drawn radius and the alpha (0 to 1) of the current phase; nothing is drawn at alpha 0.
    float DarRadioDibujado() const;
    float DarAlfa() const;
    float DarRadio() const { return radio; }
    int32_t DarCelda() const { return celda; }
    int32_t DarEstilo() const { return estilo; }
    float DarFase() const { return fase; }
    int32_t DarTicks() const { return ticks; }
    const TVector3& DarPosicion() const { return posicion; }

private:
    struct TPuntoAnillo {
        float dentroX = 0.0f, dentroZ = 0.0f, fueraX = 0.0f, fueraZ = 0.0f;
    };

    float radio = 0.0f;
    TVector3 posicion;
    // k x 30 degrees for k = 0 to 12, the last closing the ring.
    std::array<TPuntoAnillo, kSegmentosAnillo + 1> tabla{};
    float fase = 0.0f;
    int32_t ticks = 0;
    int32_t celda = kCeldaAnillo;
    float desfase = 0.0f;
    int32_t estilo = kAnilloMedico;
};
