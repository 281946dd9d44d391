#pragma once
// Script handles that stand for game objects: a civilization, a computer player's strategy, one
// of its objectives, a tactic, a zone. They reach those objects through the world's services
// (CMundoScript); the tactic and strategy handles own theirs and release them when they end.
#include <cstdint>
#include <string>

#include "script/Handle.h"

class CCivilizacion;
class CEstrategia;
class CObjetivo;
class CTactica;
class CZona;

class CHandleMundo : public CHandle {
public:
    CHandleMundo() = default;
    explicit CHandleMundo(CMundoScript* servicios) : mundo(servicios) {}
    void PonerMundo(CMundoScript* nuevo) override { mundo = nuevo; }
    CMundoScript* DarMundo() const { return mundo; }

protected:
    // A presence byte and the civilization's id; loading finds it again (a missing one is 1).
    void SerializarRefCivilizacion(CArchivo* archivo, int* resultado, CCivilizacion** civ);

    CMundoScript* mundo = nullptr;
};

class CHandleTrgCiv : public CHandleMundo {
public:
    using CHandleMundo::CHandleMundo;
    int Init(CCivilizacion* nueva);
    const char* DarNombre() const override;
    int32_t DarTipo() const override { return HANDLE_CIVILIZACION; }
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    CCivilizacion* DarCivilizacion() const { return civilizacion; }

private:
    using CHandle::Init;
    CCivilizacion* civilizacion = nullptr;
};

class CHandleTrgTactica : public CHandleMundo {
public:
    using CHandleMundo::CHandleMundo;
    ~CHandleTrgTactica() override;
    int Init(CTactica* nueva);
    // An active tactic of a live civilization whose strategy runs hands its troops back to the
    // strategy's troop manager; then the tactic is destroyed.
    void End() override;
    const char* DarNombre() const override;
    int32_t DarTipo() const override { return HANDLE_TACTICA; }
    // The tactic's civilization, then the tactic: a presence byte, its type and its data. A
    // loaded tactic is handed to the world (TacticaCargada).
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    CTactica* DarTactica() const { return tactica; }

private:
    using CHandle::Init;
    CTactica* tactica = nullptr;
};

class CHandleTrgEstrategia : public CHandleMundo {
public:
    using CHandleMundo::CHandleMundo;
    ~CHandleTrgEstrategia() override;
    int Init(CEstrategia* nueva);
    // The strategy's live civilization is left without strategy; then the strategy is destroyed.
    void End() override;
    const char* DarNombre() const override;
    int32_t DarTipo() const override { return HANDLE_ESTRATEGIA; }
    // The strategy's civilization, then the strategy: a presence byte, its type and its data. A
    // loaded strategy is given to its civilization.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    CEstrategia* DarEstrategia() const { return estrategia; }

private:
    using CHandle::Init;
    CEstrategia* estrategia = nullptr;
};

class CHandleTrgZona : public CHandleMundo {
public:
    using CHandleMundo::CHandleMundo;
    int Init(CZona* nueva);
    const char* DarNombre() const override;
    int32_t DarTipo() const override { return HANDLE_ZONA; }
    // A presence byte and the zone's id; loading finds it in the world (a missing one is 1).
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    CZona* DarZona() const { return zona; }

private:
    using CHandle::Init;
    CZona* zona = nullptr;
};

// Holds an objective by its id and the name of its civilization, and finds it again on each use.
class CHandleTrgObjetivo : public CHandleMundo {
public:
    using CHandleMundo::CHandleMundo;
    ~CHandleTrgObjetivo() override;
    int Init(CObjetivo* objetivo, CMundoScript* nuevoMundo);
    // The objective, when it can still be found, is taken from its strategy.
    void End() override;
    const char* DarNombre() const override;
    int32_t DarTipo() const override { return HANDLE_OBJETIVO; }
    // The civilization's name, then the objective's id.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // The CPU strategy of the named civilization while it lives, else null.
    CEstrategia* DarEstrategia() const;
    // The objective of the stored id in that strategy's brain, else null.
    CObjetivo* DarObjetivo() const;
    void PonerObjetivo(CObjetivo* objetivo);
    int32_t DarIdObjetivo() const { return idObjetivo; }
    const std::string& DarNombreCivilizacion() const { return nombreCivilizacion; }

private:
    using CHandle::Init;
    int32_t idObjetivo = -1;
    std::string nombreCivilizacion;
};
