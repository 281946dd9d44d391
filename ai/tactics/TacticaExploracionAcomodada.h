#pragma once
// Explores without walking: its troops stay where they stand and send their falcon over the best
// cells of the grid within a fixed range, moving only to run from enemies that see them.
#include <cstdint>

#include "ai/tactics/HuidaExplorador.h"
#include "ai/tactics/TacticaExploracion.h"
#include "base/Lista.h"

class CTropa;
struct TDefHabilidad;

// How far (map cells) from its troop a falcon is sent.
constexpr float kAlcanceHalconAcomodado = 90.0f;
// Updates between two falcon tries, and between the first tries of troops started together.
constexpr int32_t kEsperaHalconAcomodado = kEsperaHalcon;
constexpr int32_t kDesfaseHalconAcomodado = 10;

struct TExploradorAcomodado {
    int32_t idTropa = -1;
    uint8_t cuentaAmenaza = 1;
    uint8_t cuentaHalcon = 1;
};

class CTacticaExploracionAcomodada : public CTacticaExploracion {
public:
    CTacticaExploracionAcomodada() = default;
    ~CTacticaExploracionAcomodada() override;

    // The explorers dropped, the grid ended, then the base.
    void End() override;
    // Gone troops dropped; the others stopped, with their first falcon tries 10 updates apart.
    // True.
    bool Start() override;
    // The grid's refresh, then each explorer's threat check and falcon at their countdowns.
    void Update() override;
    const char* GetName() const override;
    int32_t GetTipo() const override { return TACTICA_EXPLORACION_ACOMODADA; }
    // A troop not yet an explorer joins; once started, its falcon step runs at once.
    void AddTropa(int32_t idTropa, void* datos) override;
    // Forgotten by the grid too. Whether it was an explorer.
    bool QuitarTropa(int32_t idTropa) override;
    void GetTropas(CLista<int32_t>* tropas) const override;
    bool ContieneTropa(int32_t idTropa) const override;
    bool TieneTropas() const override { return exploradores.DarNumElementos() > 0; }
    // The exploring base, the explorers and the started flag. The first error.
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // The base initialisation, no explorers, the grid from the attitude. 0, or the base's error.
    int Init(CCerebroIA* nuevoCerebro);

    const CLista<TExploradorAcomodado>& DarExploradores() const { return exploradores; }
    bool EstaIniciada() const { return iniciada; }

private:
    // The falcon step: the countdown restarted, then the falcon sent to the best ranked cell in
    // range when the troop can, and the troop tracked by the grid toward where it went.
    void PasoHalcon(TExploradorAcomodado* explorador);
    // Whether the explorer stays: false for a gone troop or one whose type lacks the falcon.
    bool ActualizarExplorador(TExploradorAcomodado* explorador);
    TNodoLista<TExploradorAcomodado>* BuscarNodo(int32_t idTropa) const;
    [[nodiscard]] int SerializarExploradores(CArchivo* archivo);

    CLista<TExploradorAcomodado> exploradores;
    bool iniciada = false;
    const TDefHabilidad* halcon = nullptr;
};
