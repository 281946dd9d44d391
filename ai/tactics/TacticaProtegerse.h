#pragma once
#include <cstdint>

#include "ai/tactics/TacticaBatallon.h"

class CEnte;
class CEstructura;
class CTropa;
struct TDefEstructura;

// Ticks between the checks whether every sheltered troop stands idle.
constexpr int32_t kIntervaloProtegerse = 30;
// How far from the troops a defence tower or an allied building may stand (squared cells).
constexpr float kDistancia2TorreProtegerse = 400.0f;
constexpr float kDistancia2RefugioProtegerse = 900.0f;
// The radius searched for towers around the candidates, and how far behind a building the
// troops that found no tower gather.
constexpr float kRadioTorresProtegerse = 800.0f;
constexpr float kDistanciaRefugioProtegerse = 3.5f;

// A group that takes cover: the troops light enough for a defence tower go into the nearest
// towers with room, the others gather behind the nearest allied building. The tactic is over
// once they went for shelter, or once every troop stands idle.
class CTacticaProtegerse : public CTacticaBatallon {
public:
    ~CTacticaProtegerse() override;

    // Both lists emptied, nothing found, countdown 0; then the group tactic's Init. 1 without a
    // brain (the tactic stays inactive).
    [[nodiscard]] int Init(CCerebroIA* nuevoCerebro);

    // Runs the protection; when the troops went for shelter, the tactic finishes at once.
    // Whether it did.
    bool Start() override;
    void End() override;
    void Update() override;
    const char* GetName() const override;
    int32_t GetTipo() const override;
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;
    bool HaTerminadoAccion() const override { return false; }

    const CLista<int32_t>& DarCandidatasTorre() const { return candidatasTorre; }
    const CLista<int32_t>& DarOtras() const { return otras; }
    bool HayTorres() const { return torresEncontradas; }
    bool HayRefugio() const { return refugioEncontrado; }
    int32_t DarCuentaAtras() const { return cuentaAtras; }

private:
    // 1 when the troops that found no tower were sent for an allied building (reachable or
    // not); 0 without one.
    int Proteger();
    void RepartirCandidatas(const TDefEstructura* torre);
    void BuscarTorres();
    CEstructura* TorreParaTropa(const CTropa* tropa, const CLista<CEnte*>& torres) const;
    void BuscarRefugio();
    void EnviarDetras(const CEstructura* refugio);

    CLista<int32_t> candidatasTorre;
    CLista<int32_t> otras;
    bool torresEncontradas = false;
    bool refugioEncontrado = false;
    int32_t cuentaAtras = 0;
};

extern const char kNombreTacticaProtegerse[];
