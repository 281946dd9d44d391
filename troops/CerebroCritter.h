#pragma once
// The brain of a critter: the base of the animals' brains. It keeps its critter and counts the
// ticks; a critter of a kind without a brain of its own (a wolf, say) has this one. The animals'
// brains act only through the critter's soldier orders, its movement and its body.
#include <cstdint>

#include "base/Vector2D.h"
#include "combat/Cerebro.h"

class CArchivo;
class CContextoSerializacion;
class CCritter;
class CMundo;

// Brain type numbers of the critters; saved in front of the brain, so part of the save format.
constexpr int32_t kTipoCerebroArdilla = 0;
constexpr int32_t kTipoCerebroCiervo = 1;
constexpr int32_t kTipoCerebroCiervoMiedoso = 2;
constexpr int32_t kTipoCerebroPajaro = 3;
constexpr int32_t kTipoCerebroPeces = 4;
constexpr int32_t kTipoCerebroCritter = 7;

// The wall section the critters' soldier orders go to: none, they keep to the ground.
constexpr int32_t kSobreSuelo = -1;

class CCerebroCritter : public CCerebro {
public:
    ~CCerebroCritter() override { CCerebroCritter::End(); }

    // The base's start, then the critter kept. 0.
    virtual int Init(CCritter* nuevoCritter);
    virtual void End() { CCerebro::End(); }
    int32_t DarTipo() const override { return kTipoCerebroCritter; }
    // A block of its own around the tick count; loading takes the critter from the context's
    // current soldier. 0, 1 without an archive or a context, or the archive's error.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    CCritter* DarCritter() const { return critter; }

protected:
    CMundo* DarMundoCritter() const;
    // Inside the map the critter stands on.
    bool DentroDelMapa(const TVector2D& punto) const;
    // The critter of the id when it still names one; null otherwise.
    CCritter* BuscarCritter(int32_t id) const;
    // The straight line walked with the critter's blocking masks, the terrain types of the extra
    // mask blocking too: whether it reaches the end; *salida (may be null) gets the last passable
    // point of a blocked line, the end otherwise.
    bool TrazarLinea(const TVector2D& desde, const TVector2D& hasta, uint32_t terrenoExtra,
                     TVector2D* salida) const;
    // Whether the critter may stand on the point by its blocking masks.
    bool EsTransitable(const TVector2D& punto) const;
    // The critter's movement stands still (or it has none).
    static bool EstaParado(const CCritter* critter);
    static float Distancia2(const TVector2D& a, const TVector2D& b) {
        return a.Diferencia(b).ModuloCuadrado();
    }

    // Field transfers of the derived blocks: each does nothing once *resultado is set, and sets it
    // to 1 when the archive fails.
    static void Pasar(CArchivo* archivo, int* resultado, int32_t* valor);
    static void Pasar(CArchivo* archivo, int* resultado, float* valor);
    static void Pasar(CArchivo* archivo, int* resultado, uint8_t* valor);
    static void Pasar(CArchivo* archivo, int* resultado, TVector2D* valor);
    // The block step that ends every derived block.
    static void CerrarBloque(CArchivo* archivo, int* resultado);

private:
    CCritter* critter = nullptr;
};
