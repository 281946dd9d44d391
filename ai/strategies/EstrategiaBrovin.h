#pragma once
// A mission strategy that sends the mission's fortress troops (the named group "FORTALEZA")
// together against the map's first fortress: the base behaviour plus one troop group of its own,
// stepped before the base.
#include <cstdint>

#include "ai/strategies/Estrategia.h"
#include "base/Vector2D.h"

class CBatallon;

// Where the fortress group marches when the brain is built.
constexpr TVector2D kDestinoGrupoBrovin{52.0f, 47.0f};
// The weight of the fortress's first member on the group's attack side.
constexpr float kPesoAtaqueFortaleza = 100.0f;

// A developer's collision view: a rectangle turned by a test angle around a test point, tested
// against the box around the group's destination. Presentation state only: never saved and never
// read by the simulation.
struct TVistaColision {
    float angulo = 0.0f;
    TVector2D punto{};
};

class CEstrategiaBrovin : public CEstrategia {
public:
    ~CEstrategiaBrovin() override;

    // The group's step, then the base.
    void Update() override;
    int AnyadirTactica(CTactica*, bool) override { return 0; }
    const char* GetName() const override { return kNombreEstrategiaBrovin; }
    // Base, then the group ended and freed.
    void End() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // Base, then the group made from the named troops, aimed at the first fortress and sent to
    // its destination. A mission without the named group, or a map without a fortress or one
    // without members, leaves that step out.
    void IniciarCerebro() override;
    // The keys A and S turn the test angle, R takes the test point to the cursor's map point.
    void DibujarDebug(IRenderContext* contexto, const TVector2D* puntoRaton) override;
    int32_t GetTipo() const override { return ESTRATEGIA_BROVIN; }

    // No attitude file of its own; no group.
    int Init(CMundo* mundo);
    const CBatallon* DarGrupo() const { return grupo; }
    const TVistaColision& DarVistaColision() const { return vista; }

private:
    void LiberarGrupo();
    // The group aims at the first fortress: its index and the first member's entity.
    void ApuntarAFortaleza();

    CBatallon* grupo = nullptr;  // owned
    TVistaColision vista;
};
