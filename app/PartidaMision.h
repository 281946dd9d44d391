#pragma once
// One mission played by the game mode until the in-game interface and the game's own managers
// land: the definitions of the data tree, the world with the mission loaded into it, and the
// game-mode services the world asks for (a camera that keeps the mission's routes, an interface
// that holds nothing, the player's engine flags and difficulty). Each logic step is one world
// step.
#include <cstdint>
#include <memory>

#include "app/ColoresJugador.h"
#include "interface/Camara.h"
#include "interface/InterfazJuego.h"
#include "world/IConfiguracionJuego.h"
#include "world/IModoJuego.h"

class CMundo;

class CPartidaMision : public IModoJuego, public IConfiguracionJuego {
public:
    CPartidaMision();
    ~CPartidaMision() override;
    CPartidaMision(const CPartidaMision&) = delete;
    CPartidaMision& operator=(const CPartidaMision&) = delete;

    // Loads the definitions and the mission file (a name under the data root) and starts play;
    // the difficulty picks the mission's variants. 0, or 1 after telling the user, with nothing
    // loaded.
    [[nodiscard]] int Cargar(const char* mision, int32_t dificultad, uint32_t flagsEngine);
    // One world step; nothing before a mission is loaded.
    void Actualizar();
    // Closes the mission and lets the definitions go.
    void Cerrar();
    bool EstaCargada() const { return cargada; }
    CMundo& DarMundo() { return *mundo; }

    uint32_t DarFlagsDepuracion() const override { return flagsDepuracion; }
    ICamara* DarCamara() override { return &camara; }
    IInterfazJuego* DarInterfaz() override { return &interfaz; }
    void ReiniciarTemporizacion() override {}
    uint32_t DarColorJugador(int32_t indice) const override { return ::DarColorJugador(indice); }
    uint32_t DarFlagsEngine() const override { return flagsEngine; }
    int32_t DarDificultad() const override { return dificultad; }
    void PonerFlagsDepuracion(uint32_t flags) { flagsDepuracion = flags; }

private:
    std::unique_ptr<CMundo> mundo;
    CCamara camara;
    CInterfazJuego interfaz;
    uint32_t flagsDepuracion = 0;
    uint32_t flagsEngine = 0;
    int32_t dificultad = 0;
    bool cargada = false;
};
