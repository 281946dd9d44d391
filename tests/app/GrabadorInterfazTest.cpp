// A saved game carries the interface's block after the world: groups, chat recipient, camera
// orders and the voice-over queue come back with the game.
#include <gtest/gtest.h>

#include <vector>

#include "interface/Camara.h"
#include "interface/EscenaInterfaz.h"
#include "tests/app/PartidaPrueba.h"

namespace partida_prueba {

// Save and load run on the same live game mode, so the four pieces of state are set, saved,
// overwritten and then read back from the file.
TEST_F(GrabadorTest, ASavedGameKeepsTheInterfacesStateAfterTheWorld) {
    CModoAplicacionJuego modo;
    Empezar(modo);
    Jugar(modo, 10);
    CInterfazJuego* interfaz = modo.DarInterfazJuego();
    CCamara* camara = modo.DarCamaraJuego();
    ASSERT_NE(interfaz, nullptr);
    ASSERT_NE(camara, nullptr);
    interfaz->AsignarNumeroGrupo(4, 4321);
    interfaz->PonerDestinatarioChat(CHAT_ALIADOS, u"");
    camara->EncolarPausa(300.0f);
    modo.DarEscena()->AnyadirLocucion("VOZ1", "LTEXT_VOZ", 1500, 0, 0);
    // Both counts are measured just before the save, so whatever the ten steps had already queued
    // is included.
    const size_t ordenes = camara->ordenes.size();
    const size_t locuciones = modo.DarEscena()->DarLocuciones().DarLocuciones().size();
    // With an empty queue the last check would compare 0 with 0 and prove nothing.
    ASSERT_GT(locuciones, 0u);
    ASSERT_EQ(Grabador(modo)->GuardarPartida("Savegame\\ConInterfaz"), 0);
    const std::vector<int64_t> secciones = Grabador(modo)->DarInicioSecciones();
    ASSERT_EQ(secciones.size(), 8u);
    // Entries are section start offsets: 5 is the interface, 6 the orders, so equal offsets would
    // mean an empty interface block.
    EXPECT_LT(secciones[5], secciones[6]) << "the interface's block has bytes of its own";

    // Without this reset the checks below would pass even if the load restored nothing.
    interfaz->VaciarGrupoSeleccion(4, 0);
    interfaz->PonerDestinatarioChat(CHAT_TODOS, u"");
    camara->VaciarOrdenes();
    modo.DarEscena()->VaciarLocuciones();
    ASSERT_EQ(Grabador(modo)->CargarPartida("Savegame\\ConInterfaz"), 0);
    EXPECT_EQ(interfaz->DarGrupo(4), std::vector<int32_t>{4321});
    EXPECT_EQ(interfaz->DarDestinatarioChat(), CHAT_ALIADOS);
    // Orders and voice-overs are compared by count only, not by content.
    EXPECT_EQ(camara->ordenes.size(), ordenes);
    EXPECT_EQ(modo.DarEscena()->DarLocuciones().DarLocuciones().size(), locuciones);
}

}  // namespace partida_prueba
