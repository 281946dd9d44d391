#pragma once
// A computer player's group that patrols a mission route and, when enemies come into sight,
// hides near them, strikes when one comes close, fights a limited number of attacks and then
// takes up its patrol again. It never finishes by itself.
#include <cstdint>

#include "ai/tactics/TacticaEmboscadaComun.h"

class CRuta;

enum TEstadoEmboscadaYPatrulla : int32_t {
    ST_UNDEFINED = 0,
    ST_SIGUIENDO_RUTA = FASE_EMBOSCADA_BUSCANDO,
    ST_OCULTANDOSE = FASE_EMBOSCADA_DESPLEGANDO,
    ST_OCULTO = FASE_EMBOSCADA_OCULTA,
    ST_CAMPO_ABIERTO = FASE_EMBOSCADA_CAMPO_ABIERTO,
    ST_COMBATIENDO = FASE_EMBOSCADA_COMBATIENDO,
};

// The state's identifier as text; "Unknown" for any other value.
const char* NombreEstadoEmboscadaYPatrulla(int32_t estado);

// How far a route walk looks ahead: at the start, and when the patrol takes it up again.
constexpr int32_t kAnticipacionRutaInicial = 25;
constexpr int32_t kAnticipacionRutaReanudada = 1;

class CTacticaEmboscadaYPatrulla : public CTacticaEmboscadaComun {
public:
    // Ends what ran, every field back to its first value, then the base Init; with world,
    // civilization and route the route is kept and the group made, set to attack together. 0,
    // or 1 (the tactic ended) when something is missing or the group cannot be made.
    [[nodiscard]] int Init(CMundo* nuevoMundo, CCivilizacion* nuevaCivilizacion,
                           CCerebroIA* nuevoCerebro, CRuta* nuevaRuta);

    // False for an empty group; else the route walked and the tactic running.
    bool Start() override;
    const char* GetName() const override;
    int32_t GetTipo() const override;
    // The troop joins; a live explorer leads the walks and keeps out of fights.
    void AddTropa(int32_t idTropa, void* datos) override;
    // When active, the explorers forgotten too.
    void End() override;
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;

    bool DarDireccion() const { return direccion; }
    const CRuta* DarRuta() const { return ruta; }
    const CLista<int32_t>& DarExploradores() const { return exploradores; }

protected:
    const char* NombreTiempoCombate() const override;
    bool ObjetivoRelanzable() const override { return objetivo != 0; }
    void Correr() override;
    float FactorVision() const override { return 1.0f; }
    void PasoBuscando() override;
    void PasoDesplegando() override;
    void PasoOculto() override;
    void PasoCampoAbierto() override;
    void PasoCombatiendo() override;

private:
    // Flips the direction and sets the group on the route, explorers ahead.
    void RecorrerRuta(int32_t anticipacion);
    bool RutaSeRepite() const;

    CRuta* ruta = nullptr;
    bool direccion = false;
    CLista<int32_t> exploradores;
};

extern const char kNombreTacticaEmboscadaYPatrulla[];
