#pragma once
// A computer player's brain as the region searches use it: its civilization (for the player
// number) and its influence map, brought up to date on request.
class CCivilizacion;
class CMapaInfluencia;

class CCerebroIA {
public:
    virtual ~CCerebroIA() = default;
    // Brings the influence map up to date and returns it; null when the brain has none.
    virtual CMapaInfluencia* DarMapaInfluencia() { return nullptr; }
    CCivilizacion* DarCivilizacion() const { return civilizacion; }
    void PonerCivilizacion(CCivilizacion* nueva) { civilizacion = nueva; }

private:
    CCivilizacion* civilizacion = nullptr;
};
