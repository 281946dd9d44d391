#pragma once
// "FRANCISCAS": at a troop, every living soldier throws an axe at it, as with pila; at a wall,
// with full mana, every living soldier throws an axe into the section, the axes stacked one
// above the other, and once every axe still in the world has struck they make a climbing place
// at the foot of the section.
#include <cstdint>

#include "base/Lista.h"
#include "base/Vector2D.h"
#include "combat/actions/AccionHabilidad.h"

class CMuralla;

// The climbing place stands this far in front of the section's front point.
constexpr float kRetrocesoEscalaFranciscas = 3.4f;

class CAccionFranciscas : public CAccionHabilidad {
public:
    ~CAccionFranciscas() override;
    // At a troop: the launched start, then the attack order.
    [[nodiscard]] int Iniciar(CTropa* tropa, CTropa* objetivo, const char* nombre = "FRANCISCAS");
    // At a wall section: the troop goes to the point; 1 unless it meets the ability's
    // conditions as a whole troop with full mana.
    [[nodiscard]] int IniciarMuralla(CTropa* tropa, int32_t idMuralla, const TVector2D& punto);
    void End() override;
    bool Lanzar() override;
    void GastarManaPuntualTropa() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override { return ACCION_FRANCISCAS; }

    bool EsMuralla() const { return bMuralla; }
    int32_t DarIdMuralla() const { return nIdMuralla; }
    const CLista<int32_t>& DarProyectiles() const { return lProyectiles; }

private:
    bool LanzarContraTropa();
    bool LanzarContraMuralla();
    CMuralla* DarMuralla() const;
    // Every living soldier throws an axe into the section.
    void LanzarHachas(const CMuralla* muralla);
    // Every axe still in the world has struck.
    bool HachasClavadas() const;
    void ColocarEscala(const CMuralla* muralla);
    int SerializarLista(CArchivo* archivo);

    bool bMuralla = false;
    int32_t nIdMuralla = -1;
    TVector2D vPuntoMuralla = {0.0f, 0.0f};
    CLista<int32_t> lProyectiles;
};
