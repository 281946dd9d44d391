// A battle saved half-way and loaded again goes on as the game that was never saved: the same
// world, byte for byte, at the end; and the loaded sides are hostile and seen as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "gui/ControlGUI.h"
#include "gui/VentanaGUI.h"
#include "interface/EscenaInterfaz.h"
#include "interface/InterfazJuego.h"
#include "orders/Diplomacia.h"
#include "tests/app/PartidaPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"

namespace partida_prueba {

namespace {

// The player's side sets out for the barbarian lookouts' round before their round brings them to
// it (a little after step 320); the game is saved a second into the fight, which the lookouts
// lose within about two and a half, and played on well past it.
constexpr int kPasoAtaque = 300;
constexpr int kPasosHastaGuardar = 10;
constexpr int kPasosTrasGuardar = 500;
// The march to the lookouts at a walking pace takes well under this.
constexpr int kPasosMaximosMarcha = 3000;
constexpr TVector2D kVigias{33.0f, 29.0f};
// The world block among a saved game's sections.
constexpr size_t kSeccionMundo = 4;
// The gate of the Gaulish fort, where the player's side goes to look into its yard, and the
// yard's cells (the script's "Castro" zone).
constexpr TVector2D kPuertaCastro{38.0f, 43.0f};
constexpr int kPatioX0 = 43;
constexpr int kPatioX1 = 55;
constexpr int kPatioZ0 = 37;
constexpr int kPatioZ1 = 49;
constexpr int kPasosMaximosPatio = 4000;
// A second into the opening flight, and far more than the whole of it.
constexpr int kPasosEnVuelo = 15;
constexpr int kPasosMaximosPresentacion = 3000;

// Every troop of the player's side sent to the point.
void Enviar(CModoAplicacionJuego& modo, const TVector2D& punto) {
    for (int i = 0; CTropa* tropa = PrimeraTropa(0, i); i++) {
        TValoresOrden valores;
        valores.punto = punto;
        valores.corto = -1;
        valores.real = -1.0f;
        Encolar(modo, ORDEN_MOVER_TROPAS, valores, tropa);
    }
}

// The hit points of every soldier of the world.
int64_t VidaTotal(CMundo& mundo) {
    int64_t vida = 0;
    CVectorDinamico<CCivilizacion*>& civilizaciones = mundo.DarCivilizaciones();
    for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
        for (auto* t = civilizaciones[i]->DarTropas().DarCabeza(); t; t = t->siguiente) {
            for (auto* u = t->elemento->DarUnidades().DarCabeza(); u; u = u->siguiente) {
                vida += int64_t(u->elemento->DarVida());
            }
        }
    }
    return vida;
}

// Which of the group bar's controls the game screen shows.
std::vector<bool> BarraGrupos(CModoAplicacionJuego& modo) {
    std::vector<bool> visibles;
    for (const char* nombre : {"Grupo 0", "FondoGSeleccion", "GrupoHeroe0", "FondoGHeroe0"}) {
        const CControlGUI* control = modo.DarInterfazJuego()->DarPantallaJuego()->BuscarHijo(nombre);
        visibles.push_back(control != nullptr && (control->DarFlags() & F_HIDDEN) == 0);
    }
    return visibles;
}

// How the local player sees the other sides: each soldier's bit of the local player and its
// shown mark (the body is drawn by it every frame), troop by troop; the local map's cells that
// count as seen.
struct TVistaLocal {
    std::vector<std::vector<std::pair<bool, bool>>> soldados;
    std::vector<bool> celdasVistas;
    bool operator==(const TVistaLocal&) const = default;
};

TVistaLocal VistaLocal(CMundo& mundo) {
    TVistaLocal vista;
    CCivilizacion* local = mundo.DarCivilizacionLocal();
    const uint16_t bit = uint16_t(1u << local->DarJugador());
    CVectorDinamico<CCivilizacion*>& civilizaciones = mundo.DarCivilizaciones();
    for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
        if (civilizaciones[i] == local) continue;
        for (auto* t = civilizaciones[i]->DarTropas().DarCabeza(); t; t = t->siguiente) {
            std::vector<std::pair<bool, bool>> soldados;
            for (auto* u = t->elemento->DarUnidades().DarCabeza(); u; u = u->siguiente) {
                soldados.emplace_back((u->elemento->DarMascaraVisibilidad() & bit) != 0,
                                      (u->elemento->DarMarcasVista() & MARCA_VISTA_MOSTRADA) != 0);
            }
            vista.soldados.push_back(soldados);
        }
    }
    const CMapaVisibilidad* mapa = local->DarMapaVisibilidad();
    for (int z = 0; z < mapa->DarAlto(); z++) {
        for (int x = 0; x < mapa->DarAncho(); x++) {
            vista.celdasVistas.push_back((mapa->DarCelda(x, z) & kCuentaCelda) != 0);
        }
    }
    return vista;
}

// A soldier of another side inside the fort's yard that the local player is shown.
bool SeVeElPatio(CMundo& mundo) {
    CCivilizacion* local = mundo.DarCivilizacionLocal();
    CVectorDinamico<CCivilizacion*>& civilizaciones = mundo.DarCivilizaciones();
    for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
        if (civilizaciones[i] == local) continue;
        for (auto* t = civilizaciones[i]->DarTropas().DarCabeza(); t; t = t->siguiente) {
            for (auto* u = t->elemento->DarUnidades().DarCabeza(); u; u = u->siguiente) {
                const CUnidad& soldado = *u->elemento;
                const int x = soldado.DarCasillaX();
                const int z = soldado.DarCasillaY();
                const bool enPatio = x > kPatioX0 && x < kPatioX1 && z > kPatioZ0 && z < kPatioZ1;
                const uint8_t celda = local->DarMapaVisibilidad()->DarCelda(x, z);
                if (enPatio && (celda & kCeldaVistaAhora) != 0 &&
                    (soldado.DarMarcasVista() & MARCA_VISTA_MOSTRADA) != 0) {
                    return true;
                }
            }
        }
    }
    return false;
}

}  // namespace

class PartidaCargadaTest : public GrabadorTest {
protected:
    void SetUp() override {
        GrabadorTest::SetUp();
        barraAntes = DarConfiguracion()->GROUP_BAR;
    }
    void TearDown() override {
        DarConfiguracion()->GROUP_BAR = barraAntes;
        GrabadorTest::TearDown();
    }
    // The world block of the game saved under that name now.
    std::string Mundo(CModoAplicacionJuego& modo, const char* nombre) {
        const std::string fichero = std::string("Savegame\\") + nombre;
        if (Grabador(modo)->GuardarPartida(fichero.c_str()) != 0) return {};
        const std::vector<int64_t>& secciones = Grabador(modo)->DarInicioSecciones();
        const std::string bytes = Bytes(Ruta("Savegame", (std::string(nombre) + ".gam").c_str()));
        return bytes.substr(size_t(secciones[kSeccionMundo]),
                            size_t(secciones[kSeccionMundo + 1] - secciones[kSeccionMundo]));
    }

    bool barraAntes = false;
};

TEST_F(PartidaCargadaTest, ABattleLoadedHalfWayEndsAsTheStraightRun) {
    std::string recta;
    int32_t tickFinal = 0;
    {
        CModoAplicacionJuego origen;
        Empezar(origen);
        const int64_t vidaInicial = VidaTotal(*origen.DarMundo());
        Jugar(origen, kPasoAtaque);
        Enviar(origen, kVigias);
        int pasos = 0;
        for (; pasos < kPasosMaximosMarcha && VidaTotal(*origen.DarMundo()) == vidaInicial;
             pasos++) {
            origen.Actualizar(0);
        }
        ASSERT_LT(pasos, kPasosMaximosMarcha) << "the sides have met";
        Jugar(origen, kPasosHastaGuardar);
        const int64_t vidaGuardada = VidaTotal(*origen.DarMundo());
        ASSERT_EQ(Grabador(origen)->GuardarPartida("Savegame\\Mitad"), 0);
        Jugar(origen, kPasosTrasGuardar);
        ASSERT_LT(VidaTotal(*origen.DarMundo()), vidaGuardada) << "the battle went on";
        tickFinal = origen.DarTickMundo();
        recta = Mundo(origen, "Recta");
        ASSERT_FALSE(recta.empty());
        ASSERT_TRUE(origen.End());
    }
    CModoAplicacionJuego copia;
    ASSERT_EQ(copia.Init(1), 0);
    ASSERT_EQ(Grabador(copia)->CargarPartida("Savegame\\Mitad"), 0);
    Jugar(copia, kPasosTrasGuardar);
    ASSERT_EQ(copia.DarTickMundo(), tickFinal);
    const std::string seguida = Mundo(copia, "Seguida");
    EXPECT_EQ(seguida.size(), recta.size());
    EXPECT_TRUE(seguida == recta) << "first difference at "
                                  << std::mismatch(seguida.begin(), seguida.end(), recta.begin())
                                             .first -
                                         seguida.begin();
}

// The player's side stands at the fort's gate, seeing Gauls in the yard, when the game is saved:
// the loaded game shows the player the same soldiers of the other sides, and counts the same
// cells as seen, as the saved one did, and still does a step later.
TEST_F(PartidaCargadaTest, EnemiesSeenInTheFortsYardAreShownAsBeforeAfterALoad) {
    TVistaLocal guardada;
    TVistaLocal pasoDespues;
    {
        CModoAplicacionJuego origen;
        Empezar(origen);
        Jugar(origen, kPasoAtaque);
        Enviar(origen, kPuertaCastro);
        int pasos = 0;
        for (; pasos < kPasosMaximosPatio && !SeVeElPatio(*origen.DarMundo()); pasos++) {
            origen.Actualizar(0);
        }
        ASSERT_LT(pasos, kPasosMaximosPatio) << "the player's side sees into the yard";
        guardada = VistaLocal(*origen.DarMundo());
        ASSERT_EQ(Grabador(origen)->GuardarPartida("Savegame\\Patio"), 0);
        origen.Actualizar(0);
        pasoDespues = VistaLocal(*origen.DarMundo());
        ASSERT_TRUE(origen.End());
    }
    CModoAplicacionJuego copia;
    ASSERT_EQ(copia.Init(1), 0);
    ASSERT_EQ(Grabador(copia)->CargarPartida("Savegame\\Patio"), 0);
    EXPECT_TRUE(SeVeElPatio(*copia.DarMundo()));
    EXPECT_TRUE(VistaLocal(*copia.DarMundo()) == guardada);
    copia.Actualizar(0);
    EXPECT_TRUE(VistaLocal(*copia.DarMundo()) == pasoDespues);
}

// A game saved during the opening flight ends its intro after a load: the letterbox goes and the
// logic runs again, as the flight's end tells the waiting script.
TEST_F(PartidaCargadaTest, AGameSavedDuringTheOpeningFlightEndsItsIntroAfterALoad) {
    const auto enPresentacion = [](CModoAplicacionJuego& modo) {
        return modo.DarEscena()->CinemascopeActivo() ||
               (modo.DarFlagsModo() & JUEGO_DETENIDO) != 0;
    };
    {
        CModoAplicacionJuego origen;
        Empezar(origen);
        Jugar(origen, kPasosEnVuelo);
        ASSERT_TRUE(enPresentacion(origen)) << "the flight is under way";
        ASSERT_EQ(Grabador(origen)->GuardarPartida("Savegame\\Vuelo"), 0);
        ASSERT_TRUE(origen.End());
    }
    CModoAplicacionJuego copia;
    ASSERT_EQ(copia.Init(1), 0);
    ASSERT_EQ(Grabador(copia)->CargarPartida("Savegame\\Vuelo"), 0);
    int pasos = 0;
    for (; pasos < kPasosMaximosPresentacion && enPresentacion(copia); pasos++) {
        copia.Actualizar(0);
    }
    EXPECT_LT(pasos, kPasosMaximosPresentacion) << "the intro ended";
}

// The player numbers the alliances and the views are asked by come back with the sides.
TEST_F(PartidaCargadaTest, ALoadedGameKeepsItsEnemiesAndShowsThePlayerItsOwnTroops) {
    {
        CModoAplicacionJuego origen;
        Empezar(origen);
        ASSERT_EQ(Grabador(origen)->GuardarPartida("Savegame\\Bandos"), 0);
        ASSERT_TRUE(origen.End());
    }
    CModoAplicacionJuego copia;
    ASSERT_EQ(copia.Init(1), 0);
    ASSERT_EQ(Grabador(copia)->CargarPartida("Savegame\\Bandos"), 0);
    copia.Actualizar(0);
    CVectorDinamico<CCivilizacion*>& civilizaciones = copia.DarMundo()->DarCivilizaciones();
    for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
        EXPECT_EQ(civilizaciones[i]->DarJugador(), civilizaciones[i]->DarIndice()) << i;
    }
    CCivilizacion* local = DarCivilizacionLocal(0);
    ASSERT_NE(local, nullptr);
    const CCivilizacion* enemiga = copia.DarMundo()->BuscarCivilizacion(1);
    ASSERT_NE(enemiga, nullptr);
    ASSERT_NE(enemiga, local);
    EXPECT_TRUE(local->EsHostilA(enemiga));
    ASSERT_NE(local->DarTropas().DarCabeza(), nullptr);
    for (auto* t = local->DarTropas().DarCabeza(); t; t = t->siguiente) {
        EXPECT_TRUE(t->elemento->EsVisiblePara(local->DarJugador()));
    }
}

// A game loaded from the menus shows the group bar and the hero buttons as the saved game did.
TEST_F(PartidaCargadaTest, ALoadedGameShowsTheGroupBarAndTheHeroesAsTheSavedOne) {
    DarConfiguracion()->GROUP_BAR = true;
    std::vector<bool> guardada;
    {
        CModoAplicacionJuego origen;
        Empezar(origen);
        origen.Actualizar(0);
        guardada = BarraGrupos(origen);
        ASSERT_EQ(Grabador(origen)->GuardarPartida("Savegame\\Barra"), 0);
        ASSERT_TRUE(origen.End());
    }
    EXPECT_TRUE(guardada[0]) << "the player's groups show";
    CModoAplicacionJuego copia;
    ASSERT_EQ(copia.Init(1), 0);
    ASSERT_EQ(Grabador(copia)->CargarPartida("Savegame\\Barra"), 0);
    copia.Actualizar(0);
    EXPECT_EQ(BarraGrupos(copia), guardada);
}

}  // namespace partida_prueba
