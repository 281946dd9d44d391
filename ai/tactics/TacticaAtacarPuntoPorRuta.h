#pragma once
// A group sent along a route of the mission's route bank: it walks defensively, answering only
// what attacks it, and turns offensive once the route is behind it. Its owner may switch it to
// offensive at any time.
#include <cstdint>

#include "ai/tactics/TacticaBatallon.h"

class CRuta;

class CTacticaAtacarPuntoPorRuta : public CTacticaBatallon {
public:
    // The group tactic's Init, then the route kept (not owned) and the walk defensive. 0, or the
    // group's failure.
    [[nodiscard]] int Init(CRuta* nuevaRuta, CCerebroIA* nuevoCerebro);

    // Running; the group set on the route from its first waypoint.
    bool Start() override;
    // The group steps; an ended route turns a defensive walk offensive.
    void Update() override;
    const char* GetName() const override;
    int32_t GetTipo() const override;
    // A troop joins with its own AI properties as its pair; an id that names no troop does
    // nothing. The data is not read.
    void AddTropa(int32_t idTropa, void* datos) override;
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // The route action is done and nothing is under way any more.
    bool HaTerminadoAccion() const override;

    // Records the wish; while the route action runs, its attitude follows at once.
    void PonerOfensiva(bool nueva);
    bool EsOfensiva() const { return ofensiva; }
    const CRuta* DarRuta() const { return ruta; }

private:
    CRuta* ruta = nullptr;
    bool ofensiva = false;
};

extern const char kNombreTacticaAtacarPuntoPorRuta[];
