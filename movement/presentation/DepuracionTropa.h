#pragma once
// A troop's body (body type 29). A troop has no model of its own; its body keeps where the troop
// is drawn between two ticks (which its banners and icons use), shows the range ring that belongs
// to the whole troop, and draws the troop's debug view.
#include <cstdint>

#include "base/Vector3.h"
#include "movement/bodies/Cuerpo.h"
#include "world/IGestorEfectos.h"

class CMundo;
class CTropa;

constexpr int32_t kCuerpoDepuracionTropa = 29;

// Kinds of range ring: a medic's healing reach, a centurion's command radius, a ranged troop's
// weapon range.
enum : int32_t { ANILLO_MEDICO = 0, ANILLO_CENTURION = 1, ANILLO_ALCANCE = 2 };

// Screen rows of the path-search counters in the debug view.
constexpr int32_t kFilaContadoresCamino = 400;

class CDepuracionTropa : public CCuerpo {
public:
    ~CDepuracionTropa() override;

    int32_t DarTipo() const override { return kCuerpoDepuracionTropa; }
    // Belongs to the troop of the world from then on, every position at the troop's. 0.
    [[nodiscard]] int Init(CTropa* nuevaTropa, CMundo* nuevoMundo);
    // Frees its ring.
    void End();
    // The previous tick's position takes the current one, the current one the troop's.
    void Actualizar() override;
    // The drawn position a fraction a of the way from the previous to the current position,
    // and the ring that goes with it.
    void ActualizarInterpolado(float a, float b) override;
    // Circles at the troop and its slots, the formation corners, the route sections and, for a
    // selected troop, the path search's counters.
    void DibujarDepuracion(IRenderContext* contexto) const override;
    // The body base's record, then the current position; loading takes the context's troop and
    // stands every position there.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    CTropa* DarTropa() const { return tropa; }
    const TVector3& DarPosicion() const { return posicion; }
    const TVector3& DarPosicionAnterior() const { return posicionAnterior; }
    const TVector3& DarPosicionDibujo() const { return posicionDibujo; }
    // The ring shown now (-1 none), its kind and radius.
    int32_t DarAnillo() const { return idAnillo; }
    int32_t DarTipoAnillo() const { return tipoAnillo; }
    float DarRadioAnillo() const { return radioAnillo; }
    // The troop's shared water ring, which its soldiers' rings follow; id 0 none.
    const TManejadorEfecto& DarOndaAgua() const { return ondaAgua; }
    void PonerOndaAgua(const TManejadorEfecto& nueva) { ondaAgua = nueva; }

private:
    // Whether the troop shows a ring now, and which.
    bool DecidirAnillo(int32_t* tipo, float* radio) const;
    void ActualizarAnillo();
    void QuitarAnillo();
    void DibujarFormacion(IRenderContext* contexto) const;
    void DibujarRuta(IRenderContext* contexto) const;

    CTropa* tropa = nullptr;
    CMundo* mundo = nullptr;
    TVector3 posicionAnterior;
    TVector3 posicion;
    TVector3 posicionDibujo;
    int32_t idAnillo = -1;
    int32_t tipoAnillo = 0;
    float radioAnillo = 0.0f;
    TManejadorEfecto ondaAgua;
};
