// The sample cinematic in a running game: the whole program on the sample mission and the
// recording graphics backend, where a cinematic started as the script built-ins start one reads
// the sample data tree's file through the sound library, gets ready, and runs with the world's
// ticks until the game ends.
#include <gtest/gtest.h>

#include "app/ModoAplicacionJuego.h"
#include "app/ProgramaEnCarpeta.h"
#include "engine3d/scenery/ReproductorCinematica.h"
#include "world/IReproductorCinematica.h"
#include "world/Mundo.h"
#include "../tools/CinematicaMuestra.h"

namespace {

// A game that starts the sample cinematic once the world runs and ends some ticks later.
class CPartidaCinematica final : public CModoAplicacionJuego {
public:
    static inline bool abierta = false;
    static inline bool lista = false;
    static inline int32_t relojFinal = -1;

    bool Actualizar(uint32_t tiempo) override {
        const bool cuenta = CModoAplicacionJuego::Actualizar(tiempo);
        CMundo* mundo = DarMundo();
        if (!mundo || !mundo->EstaCargado()) {
            return cuenta;
        }
        if (!mundo->DarCinematica()) {
            Empezar(mundo);
        } else if (auto* cinematica = dynamic_cast<CReproductorCinematica*>(mundo->DarCinematica());
                   cinematica && cinematica->DarReloj() >= 20 * CReproductorCinematica::kMsPorTick) {
            relojFinal = cinematica->DarReloj();
            SalirAplicacion();
        }
        if (DarPasos() > 400) SalirAplicacion();
        return cuenta;
    }
    static CModoAplicacionJuego* Crear() { return new CPartidaCinematica(); }

private:
    // As "IniciarCargaCinematica" then "TocarCinematica" do.
    static void Empezar(CMundo* mundo) {
        IReproductorCinematica* cinematica = CrearReproductorCinematica();
        abierta = cinematica && cinematica->Abrir(cinematica_muestra::kFichero) == 0;
        if (!abierta) {
            delete cinematica;
            SalirAplicacion();
            return;
        }
        mundo->CambiarCinematica(cinematica);
        cinematica->Tocar();
        lista = cinematica->EstaLista();
    }
};

class CinematicaPartida : public ProgramaEnCarpeta {
protected:
    CinematicaPartida() : ProgramaEnCarpeta("cinematica_partida_") {}

    void SetUp() override {
        ProgramaEnCarpeta::SetUp();
        // What an earlier run saw is not this run's.
        CPartidaCinematica::abierta = false;
        CPartidaCinematica::lista = false;
        CPartidaCinematica::relojFinal = -1;
        servicios->crearModoJuego = CPartidaCinematica::Crear;
    }
};

TEST_F(CinematicaPartida, TheSampleCinematicPlaysInTheSampleMission) {
    EXPECT_EQ(WinMain(nullptr, "-juego -mision:Misiones\\Romanos\\Romanos01.MSS"), 0);
    EXPECT_TRUE(cajas.empty()) << cajas.front();
    EXPECT_TRUE(CPartidaCinematica::abierta);
    EXPECT_TRUE(CPartidaCinematica::lista);
    EXPECT_GE(CPartidaCinematica::relojFinal, 20 * CReproductorCinematica::kMsPorTick);
    // The game's end took the maker away with the world's cinematic.
    EXPECT_EQ(CrearReproductorCinematica(), nullptr);
}

}  // namespace
