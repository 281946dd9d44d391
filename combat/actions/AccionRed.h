#pragma once
// "RED": the troop walks into net range of the target, faces it within half a radian and throws
// one net at it, which it holds for a short wait before letting it fly. A target standing on a
// wall, building, boarding or already held by a net is not netted.
#include <cstdint>

#include "combat/actions/AccionHabilidadBase.h"

class CProyectil;

// Ticks between the throw and the release of the net.
constexpr int32_t kEsperaRed = 10;

class CAccionRed : public CAccionHabilidadBase {
public:
    ~CAccionRed() override;
    // 1 when the target cannot be netted now, the troop has no "RED" weapon, the target is
    // nearer than its minimum range or a closed forest keeps the net out.
    [[nodiscard]] int Iniciar(CTropa* tropa, CTropa* objetivo, const char* nombre = "RED");
    void End() override;
    bool Actualizar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override { return ACCION_RED; }

    const CProyectil* DarProyectil() const { return pProyectil; }
    int32_t DarEspera() const { return nEspera; }

private:
    // The target can be netted: a troop, not on a wall, not held by a projectile.
    CTropa* ObjetivoValido() const;
    bool Aproximar();
    bool EnRango();
    bool Encarar();
    bool Lanzar();
    bool Soltar();
    // The heading from the troop to the target, and the troop's heading off it by less than
    // half a radian.
    float RumboHacia(const CTropa* objetivo) const;
    bool Encarado(const CTropa* objetivo) const;
    int SerializarProyectil(CArchivo* archivo, CContextoSerializacion* contexto);

    CProyectil* pProyectil = nullptr;
    TDefArma* pArma = nullptr;
    int32_t nEspera = kEsperaRed;
};
