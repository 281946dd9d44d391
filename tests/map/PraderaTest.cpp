// Meadows: grass that burns, hurts the soldiers in it, spreads, is seen apart by each
// civilization, shows its fire, and keeps all of it through a saved game.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "map/EnteCasilla.h"
#include "map/IAvisoCasillaArdiendo.h"
#include "map/ZonaPradera.h"
#include "orders/Aleatorio.h"
#include "tests/base/ArchivoPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/IGestorEfectos.h"
#include "world/IPraderaVisual.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"

namespace {

// Puts a meadow on a small map and drives it by hand: the grass is drawn from rows of text,
// DarEnteCasilla makes an entity for a cell, fire or damage is added to it, and Actualizar
// advances one tick. Effects, drawing and burning notices go to recorders, so a test can read back
// what the meadow asked of them. A fixed random seed makes the spread delays repeatable. The save
// tests write a meadow or one entity to a file, sometimes change its bytes, and load it into a
// second world.
constexpr int kLadoMapa = 12;
constexpr int32_t kVidaPradera = 1000;

// Effects that note what the meadow asks of them; handles start at 7.
class CEfectosGrabador : public IGestorEfectos {
public:
    // Handles grow by one a launch, so ultimo is the newest effect and the only one ExisteEfecto
    // can report as alive. Of the position the log keeps x alone, printed with six decimals, such
    // as -1.000000.
    int32_t LanzarEfecto(int32_t tipo, const TVector3& p, int32_t a, int32_t b) override {
        llamadas.push_back("lanzar " + std::to_string(tipo) + " " + std::to_string(p.x) + " " +
                           std::to_string(a) + " " + std::to_string(b));
        vivo = true;
        return ++ultimo;
    }
    bool ExisteEfecto(int32_t handle) override { return vivo && handle == ultimo; }
    void IniciarFuegoPradera(int32_t, const float (&a)[kParametrosFuegoPradera],
                             const float (&b)[kParametrosFuegoPradera]) override {
        llamadas.push_back("iniciar " + std::to_string(a[0]) + " " + std::to_string(b[0]));
    }
    void RegistrarEfecto(int32_t) override { llamadas.push_back("registrar"); }
    void PonerOpcionEfecto(int32_t, uint32_t opcion) override {
        llamadas.push_back("opcion " + std::to_string(opcion));
    }
    // The point's activo field is written here, but QuitarPuntoEfecto only lowers the count and
    // leaves that field to the meadow.
    void AnyadirPuntoEfecto(int32_t handle, TPuntoEfecto* punto) override {
        punto->activo = handle;
        puntos++;
    }
    void QuitarPuntoEfecto(int32_t, TPuntoEfecto*) override { puntos--; }
    int TestEsfera(const TVector3&, float) override { return esfera; }

    std::vector<std::string> llamadas;
    int32_t ultimo = 6;
    bool vivo = false;
    int puntos = 0;
    int esfera = kEsferaDentro;
};

// A visual meadow whose cell states tell their cell, and which notes what it is told.
class CPraderaVisualGrabadora : public IPraderaVisual {
public:
    void PonerQuemado(int x, int z, float parte) override {
        quemados.push_back({x, z, parte});
    }
    // Values derived from the cell make a misplaced restore show: cell (2, 3) yields valores[1] =
    // 2 * 100 + 3 = 203, the number RestaurarEstadoCelda notes down.
    void DarEstadoCelda(int x, int z, TEstadoCeldaPradera* estado) override {
        estado->estado = static_cast<uint8_t>(x);
        estado->valores[0] = z;
        estado->valores[1] = x * 100 + z;
        estado->primeros[2] = 9;
        estado->segundos[0] = static_cast<uint8_t>(z + 1);
    }
    void RestaurarEstadoCelda(int x, int z, const TEstadoCeldaPradera& estado) override {
        restaurados.push_back({x, z, static_cast<float>(estado.valores[1])});
    }

    struct TNota {
        int x;
        int z;
        float valor;
    };
    std::vector<TNota> quemados;
    std::vector<TNota> restaurados;
};

class CAvisoGrabador : public IAvisoCasillaArdiendo {
public:
    // One entry per notice, repeats included, so the length of the list shows whether a troop was
    // told twice.
    void AvisarCasillaArdiendo(CTropa* tropa, CEnte*) override { tropas.push_back(tropa); }
    std::vector<CTropa*> tropas;
};

class PraderaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(ReiniciarDefiniciones(), 0);
        definicion = CrearDefinicion<TDefUnidad>();
        std::strcpy(definicion->tipo, "PRADERA");
        definicion->vida = kVidaPradera;
        DarListaDefUnidades()->Anyadir(definicion);
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, kLadoMapa, kLadoMapa), 0);
        PonerSemillaAleatorio(1234);
    }
    // The meadows are locals of the test bodies, so they are already destroyed when this frees the
    // definition they were made with. The world is a member and goes later.
    void TearDown() override { LiberarDefiniciones(); }

    // A meadow over the rows of the picture from the origin: '#' intact grass with terrain
    // PRADERA, '.' none.
    void CrearPradera(CZonaPradera* zona, int origenX, int origenZ,
                      const std::vector<std::string>& filas) {
        // The recorders are set before Init because the fire effect has already been launched by
        // the time this helper returns.
        zona->PonerPresentacion(&efectos, &visual);
        zona->PonerAvisoFuego(&aviso);
        ASSERT_EQ(zona->Init(&mundo, static_cast<int>(filas.size()),
                             static_cast<int>(filas[0].size()), origenX, origenZ, definicion),
                  0);
        for (int z = 0; z < static_cast<int>(filas.size()); z++) {
            for (int x = 0; x < static_cast<int>(filas[z].size()); x++) {
                // The two calls use different coordinates: MarcarCasilla takes row then column
                // inside the meadow, PonerTerrenoCasilla takes x then z on the map. With origin
                // (3, 2), row 1 and column 2 of the picture mean MarcarCasilla(1, 2) and
                // PonerTerrenoCasilla(5, 3, PRADERA).
                if (filas[z][x] == '#') {
                    zona->MarcarCasilla(z, x);
                    zona->PonerTerrenoCasilla(origenX + x, origenZ + z, PRADERA);
                }
            }
        }
    }

    // A civilization of that player index whose map shows the cells given (bit 7 and 1 viewer).
    CCivilizacion* AnyadirCivilizacion(int jugador, bool local) {
        // The fixture owns the visibility map and the civilization gets a bare pointer, which
        // stays valid when the unique_ptr moves into the vector. Mostrar uses the player number as
        // the index into mapas, so civilizations must be added in the order 0, 1, 2.
        auto mapa = std::make_unique<CMapaVisibilidad>();
        EXPECT_FALSE(mapa->Init(nullptr, kLadoMapa, kLadoMapa, jugador, 0));
        auto* civilizacion = new CCivilizacion;
        civilizacion->PonerJugador(jugador);
        civilizacion->PonerLocal(local);
        civilizacion->PonerMapaVisibilidad(mapa.get());
        mapas.push_back(std::move(mapa));
        EXPECT_TRUE(mundo.AnyadirCivilizacion(civilizacion));
        return civilizacion;
    }
    void Mostrar(int jugador, int x, int z) { mapas[jugador]->PonerCelda(x, z, 0x81); }

    // Looks through the existing entities and makes none. DarEnteCasilla would create the entity
    // it is asked for, which would spoil a check that a cell has none.
    static CEnteCasilla* Buscar(CZonaPradera* zona, int x, int z) {
        for (int i = 0; i < zona->DarEntes().DarNumElementos(); i++) {
            CEnteCasilla* ente = zona->DarEntes()[i];
            if (ente->DarX() == x && ente->DarZ() == z) {
                return ente;
            }
        }
        return nullptr;
    }
    uint32_t TipoTerreno(int x, int z, int palabra) {
        return DarTipoTerreno(mundo.DarMapa().DarPalabra(x, z, palabra != 0));
    }

    TDefUnidad* definicion = nullptr;
    CEfectosGrabador efectos;
    CPraderaVisualGrabadora visual;
    CAvisoGrabador aviso;
    // Before the world: civilizations still point at their maps while the world frees them.
    std::vector<std::unique_ptr<CMapaVisibilidad>> mapas;
    CMundo mundo;
};

}  // namespace

// --- the fire, tick by tick ---

TEST_F(PraderaTest, FireGrowsHurtsTheGrassAndTheSoldiersAndDrawsItsDelaysOnce) {
    struct TCaso {
        int32_t fuego;
        int32_t fuegoDespues;
        int32_t perdidaVida;
        int32_t danyoSoldado;
        int sorteos;
    };
    // At 849 a tick changes nothing. From 850 the fire grows by 1 until it stops at 1500, a
    // soldier loses half the fire (850 gives 425, 1300 gives 650), and eight delays are drawn with
    // one random number each. The grass loses a twentieth in the two hottest rows, 65 at 1300 and
    // 75 at 1500, while 1000 still costs it nothing.
    const TCaso casos[] = {
        {849, 849, 0, 0, 0},
        {850, 851, 0, 425, 8},
        {1000, 1001, 0, 500, 8},
        {1300, 1301, 65, 650, 8},
        {1500, 1500, 75, 750, 8},
    };
    TDefUnidad* voladora = CrearDefinicion<TDefUnidad>();
    voladora->flags = FLAG_VOLADORA;
    DarListaDefUnidades()->Anyadir(voladora);
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.fuego);
        CZonaPradera zona;
        CrearPradera(&zona, 4, 4, {"#"});
        CTropa tropa;
        CTropa tropaVoladora;
        ASSERT_EQ(tropa.Init(&mundo), 0);
        ASSERT_EQ(tropaVoladora.Init(&mundo), 0);
        CUnidad soldados[3];
        for (CUnidad& soldado : soldados) {
            ASSERT_EQ(soldado.Init(&mundo), 0);
            soldado.PonerCasillaActual(4, 4);
            soldado.PonerPosicion3D(CrearVector3(4.5f, 0.0f, 4.5f));
            soldado.PonerVidaInicial(1000);
            soldado.PonerTropa(&tropa);
            // The soldier must be listed in the map's cell for the fire to reach it. The loop at
            // the end takes the handles out again, as the soldiers die with this iteration while
            // the map lives on.
            mundo.DarMapa().AnyadirUnidadACasilla(soldado.DarHandle(), TCasilla{4, 4});
        }
        soldados[2].PonerDefUnidad(voladora);
        // The third soldier moves to a troop of its own. The other two share one, so both are hurt
        // but just one notice is expected.
        soldados[2].PonerTropa(&tropaVoladora);
        aviso.tropas.clear();

        CEnteCasilla* ente = zona.DarEnteCasilla(4, 4, 1);
        ASSERT_NE(ente, nullptr);
        ente->AnyadirFuego(caso.fuego);
        ente->Encender();
        // The value returned is the seed now in force, not the one replaced: the row that draws
        // nothing expects to find it unchanged after the tick.
        uint32_t semilla = PonerSemillaAleatorio(99);
        zona.Actualizar();

        EXPECT_EQ(ente->DarFuego(), caso.fuegoDespues);
        EXPECT_EQ(ente->DarVida(), kVidaPradera - caso.perdidaVida);
        EXPECT_EQ(soldados[0].DarVida(), 1000 - caso.danyoSoldado);
        EXPECT_EQ(soldados[1].DarVida(), 1000 - caso.danyoSoldado);
        EXPECT_EQ(soldados[2].DarVida(), 1000) << "a flying unit does not burn";
        EXPECT_EQ(aviso.tropas.size(), caso.danyoSoldado > 0 ? 1u : 0u) << "one notice a troop";
        EXPECT_EQ(ente->DarRetardos() != nullptr, caso.sorteos > 0);
        // Replays the expected draws on a copy of the seed. One draw more or fewer in the meadow
        // would leave a different seed and so shift the random numbers that follow.
        for (int i = 0; i < caso.sorteos; i++) {
            semilla = SiguienteSemillaAleatorio(semilla);
        }
        EXPECT_EQ(DarSemillaAleatorio(), semilla);
        if (const int32_t* retardos = ente->DarRetardos()) {
            for (int k = 0; k < kNumRetardosPropagacion; k++) {
                EXPECT_GE(retardos[k], 0);
                EXPECT_LE(retardos[k], kRetardoPropagacionMaximo);
            }
        }
        EXPECT_EQ(zona.DarEntes().DarNumElementos(), 1) << "the delays spread nothing yet";
        for (CUnidad& soldado : soldados) {
            mundo.DarMapa().QuitarUnidadDeCasilla(soldado.DarHandle(), TCasilla{4, 4});
        }
    }
}

// Both ends are reached with the extreme integers, so the sums have to be limited without
// overflowing. Danyar answers whether the grass is used up: 999 of 1000 leaves 1 and gives false,
// the next blow gives true and life stops at 0. No tick has run, so view 3 still holds the full
// life while -1 reads the real one.
TEST_F(PraderaTest, FireAndDamageStayInTheirRanges) {
    CZonaPradera zona;
    CrearPradera(&zona, 0, 0, {"#"});
    CEnteCasilla* ente = zona.DarEnteCasilla(0, 0, 1);
    ASSERT_NE(ente, nullptr);
    ente->AnyadirFuego(INT32_MAX);
    EXPECT_EQ(ente->DarFuego(), kFuegoMaximo);
    ente->AnyadirFuego(INT32_MIN);
    EXPECT_EQ(ente->DarFuego(), 0);
    EXPECT_FALSE(ente->Danyar(kVidaPradera - 1, kDanyoFuego));
    EXPECT_TRUE(ente->Danyar(INT32_MAX, kDanyoFuego));
    EXPECT_EQ(ente->DarVida(), 0);
    EXPECT_EQ(ente->DarVidaVista(-1), 0);
    EXPECT_EQ(ente->DarVidaVista(3), kVidaPradera) << "what the views last saw";
}

// --- burning out, belief and views ---

TEST_F(PraderaTest, BurnedOutGrassTurnsNormalAtOnceAndLeavesWhenEveryViewSawIt) {
    AnyadirCivilizacion(0, true);
    AnyadirCivilizacion(1, false);
    AnyadirCivilizacion(2, false);
    CZonaPradera zona;
    CrearPradera(&zona, 5, 6, {"##"});
    const uint32_t flagCasilla = 0x40;
    TCasillaLogica valor = mundo.DarMapa().DarCasilla(5, 6);
    valor.palabra[0] |= flagCasilla;
    // PonerCasilla takes the row first and DarCasilla the column first, so (6, 5) here and (5, 6)
    // above are the same cell. The extra bit set in its word lets the test see that burning
    // replaces the terrain type and keeps the rest.
    mundo.DarMapa().PonerCasilla(6, 5, valor);
    Mostrar(0, 5, 6);
    Mostrar(1, 5, 6);

    // The entity is made on the first request and handed out again on later ones, whichever
    // civilization asks. DarEnteCasillaEn just looks, so the untouched neighbour gives null.
    CEnteCasilla* ente = zona.DarEnteCasilla(5, 6, 2);
    ASSERT_NE(ente, nullptr);
    EXPECT_EQ(zona.DarEnteCasilla(5, 6, 3), ente) << "one entity a cell";
    EXPECT_EQ(zona.DarEnteCasillaEn(6, 6, 1), nullptr) << "only existing ones";
    // The terrain checks come before any tick: both map words and the terrain must change inside
    // Danyar itself, not at the next Actualizar.
    EXPECT_TRUE(ente->Danyar(kVidaPradera, kDanyoFuego));
    EXPECT_EQ(TipoTerreno(5, 6, 0), NORMAL);
    EXPECT_EQ(TipoTerreno(5, 6, 1), NORMAL);
    EXPECT_EQ(mundo.DarMapa().DarTerreno(5, 6), NORMAL);
    EXPECT_EQ(mundo.DarMapa().DarPalabra(5, 6, false) & flagCasilla, flagCasilla);
    EXPECT_EQ(TipoTerreno(6, 6, 0), PRADERA) << "the neighbour keeps its grass";

    zona.Actualizar();
    ASSERT_EQ(zona.DarEntes().DarNumElementos(), 1) << "civilization 2 has not seen it";
    // Bits 0 and 1 are civilizations 0 and 1, the two whose maps show the cell.
    EXPECT_EQ(ente->DarMascaraVisibilidad(), 0x3);
    EXPECT_FALSE(zona.TieneMarcaCivilizacion(5, 6, 1));
    EXPECT_TRUE(zona.TieneMarcaCivilizacion(5, 6, 2)) << "it never saw the fire";
    EXPECT_EQ(zona.DarEnteCasilla(5, 6, 2), ente);
    // The entity still exists, but civilization 1 has seen the burnt ground and no longer believes
    // in grass there, so it gets null where civilization 2 gets the entity.
    EXPECT_EQ(zona.DarEnteCasilla(5, 6, 1), nullptr);
    EXPECT_EQ(ente->DarVidaVista(2), kVidaPradera);
    EXPECT_EQ(ente->DarFlagsPresentacion(), FLAG_CASILLA_VISTA_LOCAL);
    ASSERT_FALSE(visual.quemados.empty());
    EXPECT_FLOAT_EQ(visual.quemados.back().valor, 1.0f) << "burnt out";

    // With the last of the three civilizations seeing the cell, nobody is left to hold an outdated
    // view, so this tick removes the entity. The pointer ente is not used after this.
    Mostrar(2, 5, 6);
    zona.Actualizar();
    EXPECT_EQ(zona.DarEntes().DarNumElementos(), 0);
    EXPECT_FALSE(zona.TieneMarcaCivilizacion(5, 6, 2));
    EXPECT_TRUE(zona.TieneMarcaCivilizacion(5, 6, 3)) << "only civilizations 1 to count - 1";
}

TEST_F(PraderaTest, FireSpreadsOnlyIntoIntactGrassAndExistingEntities) {
    for (int jugador = 0; jugador < 3; jugador++) {
        AnyadirCivilizacion(jugador, false);
        for (int z = 0; z < kLadoMapa; z++) {
            for (int x = 0; x < kLadoMapa; x++) {
                Mostrar(jugador, x, z);
            }
        }
    }
    mapas[2]->PonerCelda(3, 3, 0);
    // Set before the meadow is made, so that its cells outlast the loop below. A cell at fire 1500
    // loses 75 a tick and would use up the usual 1000 in 14 ticks.
    definicion->vida = 100000;
    CZonaPradera zona;
    CrearPradera(&zona, 3, 2,
                 {"##.",
                  "###",
                  "###"});
    // Both burn out. Everybody sees (4, 4), whose entity goes; civilization 2 does not see
    // (3, 3), whose entity stays. Neither byte is intact grass any more.
    for (CEnteCasilla* quemada : {zona.DarEnteCasilla(4, 4, 1), zona.DarEnteCasilla(3, 3, 1)}) {
        ASSERT_NE(quemada, nullptr);
        quemada->Danyar(100000, kDanyoFuego);
    }
    zona.Actualizar();
    ASSERT_EQ(zona.DarEntes().DarNumElementos(), 1);
    // Civilization n owns bit n - 1 of the cell byte. Civilizations 1 and 2 both saw (4, 4), which
    // clears bits 0 and 1 and leaves 0xFC; only civilization 1 saw (3, 3), which clears bit 0 and
    // leaves 0xFE.
    ASSERT_EQ(zona.DarCelda(4, 4), 0xFC);
    ASSERT_EQ(zona.DarCelda(3, 3), 0xFE);
    CEnteCasilla* fuego = zona.DarEnteCasilla(4, 3, 1);
    ASSERT_NE(fuego, nullptr);
    fuego->AnyadirFuego(kFuegoMaximo);
    fuego->Encender();

    // The first tick draws the delays and none is longer than kRetardoPropagacionMaximo, so with
    // two ticks to spare all eight run out within the loop.
    for (int tick = 0; tick < kRetardoPropagacionMaximo + 2; tick++) {
        zona.Actualizar();
    }
    struct TCaso {
        int x;
        int z;
        bool arde;
    };
    const TCaso casos[] = {
        {3, 2, true},  {4, 2, true}, {5, 2, false},  // (5, 2) holds no grass
        {3, 3, true},  {5, 3, true},                 // (3, 3) kept its entity
        {3, 4, true},  {4, 4, false}, {5, 4, true},  // (4, 4) burned out and went
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(std::to_string(caso.x) + "," + std::to_string(caso.z));
        CEnteCasilla* ente = Buscar(&zona, caso.x, caso.z);
        EXPECT_EQ(ente != nullptr && ente->DarFuego() > 0, caso.arde);
    }
    EXPECT_EQ(Buscar(&zona, 3, 2)->DarRetardos(), nullptr) << "spread fire does not spread";
    // The source at (4, 3) and the six neighbours that burn. The spread fire has no delays of its
    // own, so the count stays there however long the loop runs.
    EXPECT_EQ(zona.DarEntes().DarNumElementos(), 7);
}

TEST_F(PraderaTest, BeliefEndsAtTheRectanglesEdges) {
    CZonaPradera zona;
    CrearPradera(&zona, 10, 20, {"####", "####", "####"});
    struct TCaso {
        int x;
        int z;
        int civilizacion;
        bool marca;
    };
    // The meadow covers x 10 to 13 and z 20 to 22, and marks exist for civilizations 1 to 8. The
    // first two rows are opposite corners with the first and last civilization; the others step
    // just past a side or past that range.
    const TCaso casos[] = {
        {10, 20, 1, true},  {13, 22, 8, true},  {14, 20, 1, false}, {9, 20, 1, false},
        {10, 23, 1, false}, {10, 19, 1, false}, {11, 21, 0, false}, {11, 21, 9, false},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(std::to_string(caso.x) + "," + std::to_string(caso.z) + " civ " +
                     std::to_string(caso.civilizacion));
        EXPECT_EQ(zona.TieneMarcaCivilizacion(caso.x, caso.z, caso.civilizacion), caso.marca);
        EXPECT_EQ(zona.DarEnteCasilla(caso.x, caso.z, caso.civilizacion) != nullptr, caso.marca);
    }
    // Two columns from INT32_MAX - 1 would end at 2147483648, one more than int32_t holds, so Init
    // has to refuse the area.
    CZonaPradera fuera;
    EXPECT_NE(fuera.Init(&mundo, 2, 2, INT32_MAX - 1, 0, definicion), 0)
        << "cells past the coordinates' range";
}

// --- display ---

TEST_F(PraderaTest, TheFireEffectShowsTheBurningCellsTheLocalPlayerSees) {
    AnyadirCivilizacion(0, true);
    Mostrar(0, 1, 1);
    CZonaPradera zona;
    CrearPradera(&zona, 1, 1, {"#"});
    EXPECT_EQ(efectos.llamadas,
              (std::vector<std::string>{"lanzar 16 -1.000000 0 50", "iniciar 0.090000 0.600000",
                                        "registrar", "opcion 1"}));
    CEnteCasilla* ente = zona.DarEnteCasilla(1, 1, 1);
    ASSERT_NE(ente, nullptr);
    ente->AnyadirFuego(1200);
    zona.Actualizar();
    zona.ActualizarInterpolado(0.0f, 1.0f);
    EXPECT_EQ(efectos.puntos, 1);
    EXPECT_EQ(ente->DarPuntoEfecto().activo, efectos.ultimo);
    // The tick raised the fire from 1200 to 1201, and the intensity is that fire as a part of
    // 1500, about 0.8.
    EXPECT_FLOAT_EQ(ente->DarPuntoEfecto().intensidad, 1201.0f / 1500.0f);
    zona.ActualizarInterpolado(0.0f, 1.0f);
    EXPECT_EQ(efectos.puntos, 1) << "added once";

    // The recorder gives this answer for any sphere, so changing it stands in for moving the
    // camera. Outside, the point is taken away; cut by the edge still counts as visible and it is
    // added again.
    efectos.esfera = kEsferaFuera;
    zona.ActualizarInterpolado(0.0f, 1.0f);
    EXPECT_EQ(efectos.puntos, 0);
    EXPECT_TRUE(ente->EstaFueraDeVista());

    efectos.esfera = kEsferaCortada;
    zona.ActualizarInterpolado(0.0f, 1.0f);
    EXPECT_EQ(efectos.puntos, 1);
    // From here ExisteEfecto answers false. The meadow must forget its handle without calling
    // QuitarPuntoEfecto on a dead effect, so the point keeps its old activo value.
    efectos.vivo = false;
    zona.ActualizarInterpolado(0.0f, 1.0f);
    EXPECT_EQ(zona.DarEfecto(), 0) << "the effect is gone";
    EXPECT_EQ(ente->DarPuntoEfecto().activo, efectos.ultimo) << "nothing to take it from";
}

// --- saved games ---

class GuardadoPraderaTest : public PraderaTest {
protected:
    void SetUp() override {
        PraderaTest::SetUp();
        ASSERT_EQ(otro.Reiniciar(), 0);
        ASSERT_EQ(otro.DarMapa().Init(&otro, kLadoMapa, kLadoMapa), 0);
        // Each context is tied to one world, so the same Pasar helper saves from mundo or loads
        // into otro depending on the context it is given.
        contexto.PonerMundo(&mundo);
        contextoOtro.PonerMundo(&otro);
    }
    void TearDown() override {
        std::remove(ruta.c_str());
        PraderaTest::TearDown();
    }
    template <class T>
    int Pasar(T* objeto, bool escribir, CContextoSerializacion* c) {
        return prueba::Pasar(ruta, escribir,
                             [&](CArchivo* archivo) { return objeto->Serializar(archivo, c); });
    }

    // A meadow with a burning, ignited cell that has drawn its delays and a smouldering one.
    void CrearPraderaConFuego(CZonaPradera* zona) {
        AnyadirCivilizacion(0, true);
        AnyadirCivilizacion(1, false);
        Mostrar(0, 2, 3);
        Mostrar(1, 4, 4);
        CrearPradera(zona, 2, 3, {"##.", "#.#"});
        zona->PonerIndice(4);
        CEnteCasilla* ardiendo = zona->DarEnteCasilla(2, 3, 1);
        CEnteCasilla* rescoldo = zona->DarEnteCasilla(4, 4, 1);
        ASSERT_NE(ardiendo, nullptr);
        ASSERT_NE(rescoldo, nullptr);
        // At 1350 the fire is hot enough to draw delays and at 100 it is not, so the save holds
        // one entity with the delay block and one without. Two ticks bring the first to 1352.
        ardiendo->AnyadirFuego(1350);
        ardiendo->Encender();
        rescoldo->AnyadirFuego(100);
        zona->Actualizar();
        zona->Actualizar();
        ASSERT_NE(ardiendo->DarRetardos(), nullptr);
    }

    std::string ruta = prueba::RutaTemporal("pradera", "zona.sav");
    CMundo otro;
    CContextoSerializacion contexto;
    CContextoSerializacion contextoOtro;
};

TEST_F(GuardadoPraderaTest, SaveLoadSaveGivesTheSameBytesAndTheSameMeadow) {
    CZonaPradera zona;
    CrearPraderaConFuego(&zona);
    ASSERT_EQ(Pasar(&zona, true, &contexto), 0);
    // Read now because the second save at the end of the test goes to the same path.
    const prueba::TBytesArchivo guardado = prueba::Leer(ruta);

    CPraderaVisualGrabadora visualOtro;
    CZonaPradera cargada;
    // Set before the load, which starts the fire effect and hands the saved drawing states back to
    // the visual meadow.
    cargada.PonerPresentacion(&efectos, &visualOtro);
    ASSERT_EQ(Pasar(&cargada, false, &contextoOtro), 0);
    EXPECT_EQ(cargada.DarMundo(), &otro);
    EXPECT_EQ(cargada.DarIndice(), 4);
    EXPECT_EQ(cargada.DarDefinicion(), definicion);
    EXPECT_EQ(cargada.DarEfecto(), efectos.ultimo) << "the fire effect started again";
    ASSERT_EQ(cargada.DarEntes().DarNumElementos(), zona.DarEntes().DarNumElementos());
    for (int i = 0; i < zona.DarEntes().DarNumElementos(); i++) {
        const CEnteCasilla* antes = zona.DarEntes()[i];
        const CEnteCasilla* despues = cargada.DarEntes()[i];
        EXPECT_EQ(despues->DarZona(), &cargada);
        EXPECT_EQ(despues->DarFuego(), antes->DarFuego());
        EXPECT_EQ(despues->DarVida(), antes->DarVida());
        EXPECT_EQ(despues->DarFlagsEstado(), antes->DarFlagsEstado());
        // Presence is asserted first, since comparing the delays of one entity with a null pointer
        // of the other would crash.
        ASSERT_EQ(despues->DarRetardos() != nullptr, antes->DarRetardos() != nullptr);
        if (antes->DarRetardos()) {
            EXPECT_TRUE(std::equal(antes->DarRetardos(),
                                   antes->DarRetardos() + kNumRetardosPropagacion,
                                   despues->DarRetardos()));
        }
        for (int v = 0; v < kNumVistasCasilla; v++) {
            EXPECT_EQ(despues->DarVista(v).flags, antes->DarVista(v).flags);
            EXPECT_EQ(despues->DarVista(v).vida, antes->DarVista(v).vida);
            EXPECT_EQ(despues->DarVista(v).fuego, antes->DarVista(v).fuego);
        }
    }
    // The cells' drawing states went back, and the map follows the cell bytes.
    EXPECT_EQ(visualOtro.restaurados.size(), 4u);
    // The picture has four grass cells, one restore for each. The first is the origin (2, 3),
    // whose recorded value is 203.
    EXPECT_FLOAT_EQ(visualOtro.restaurados[0].valor, 203.0f);
    EXPECT_EQ(otro.DarMapa().DarTerreno(2, 3), PRADERA);
    EXPECT_EQ(DarTipoTerreno(otro.DarMapa().DarPalabra(3, 3, true)), PRADERA);
    EXPECT_EQ(otro.DarMapa().DarTerreno(4, 3), NORMAL);

    ASSERT_EQ(Pasar(&cargada, true, &contextoOtro), 0);
    EXPECT_EQ(prueba::Leer(ruta), guardado);
}

// The entity holds exactly 9 views and 8 delays: a saved count of any other size is a damaged
// block, and nothing is read past the arrays.
TEST_F(GuardadoPraderaTest, AnotherCountOfViewsOrDelaysFailsTheLoad) {
    CZonaPradera zona;
    CrearPraderaConFuego(&zona);
    CEnteCasilla* ente = Buscar(&zona, 2, 3);
    ASSERT_NE(ente, nullptr);
    ASSERT_EQ(Pasar(ente, true, &contexto), 0);
    const prueba::TBytesArchivo guardado = prueba::Leer(ruta);
    // The view count follows the cell; the delay count comes before the eight delays at the end.
    prueba::TBytesArchivo patron;
    prueba::Anyadir32(&patron, 2);
    prueba::Anyadir32(&patron, 3);
    prueba::Anyadir32(&patron, kNumVistasCasilla);
    const auto vistas = std::search(guardado.begin(), guardado.end(), patron.begin(), patron.end());
    ASSERT_NE(vistas, guardado.end());
    // The pattern is x = 2, z = 3 and the view count, 32 bits each; skipping the two coordinates,
    // 8 bytes, lands on the count.
    const size_t cuentaVistas = static_cast<size_t>(vistas - guardado.begin()) + 8;
    // The eight delays and their count are the last nine 32-bit values, so the count starts 36
    // bytes before the end. The byte in front of it tells whether there are delays.
    const size_t cuentaRetardos = guardado.size() - 4 * (kNumRetardosPropagacion + 1);
    ASSERT_EQ(guardado[cuentaRetardos], kNumRetardosPropagacion);
    ASSERT_EQ(guardado[cuentaRetardos - 1], 1) << "delays present";

    struct TCaso {
        size_t desplazamiento;
        uint32_t cuenta;
    };
    const TCaso casos[] = {
        {cuentaVistas, 8}, {cuentaVistas, 10}, {cuentaVistas, 0xFFFFFFFF},
        {cuentaRetardos, 7}, {cuentaRetardos, 9}, {cuentaRetardos, 1000000},
    };
    // The entity is loaded on its own here, with no meadow being read around it, so the context
    // has to name the zone it belongs to.
    contextoOtro.PonerZonaPradera(&zona);
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(std::to_string(caso.desplazamiento) + ": " + std::to_string(caso.cuenta));
        prueba::TBytesArchivo danyado = guardado;
        for (int i = 0; i < 4; i++) {
            // Lowest byte first: 1000000 is 0xF4240 and goes in as 40 42 0F 00.
            danyado[caso.desplazamiento + i] = static_cast<uint8_t>(caso.cuenta >> (8 * i));
        }
        prueba::Escribir(ruta, danyado);
        CEnteCasilla cargado;
        EXPECT_EQ(Pasar(&cargado, false, &contextoOtro), 1);
        EXPECT_FALSE(cargado.EstaInicializado());
    }
    // The untouched bytes go through the same path, which shows that the failures above come from
    // the counts alone.
    prueba::Escribir(ruta, guardado);
    CEnteCasilla cargado;
    EXPECT_EQ(Pasar(&cargado, false, &contextoOtro), 0) << "the undamaged form loads";
    EXPECT_EQ(cargado.DarFuego(), ente->DarFuego());
}

// An area holds cells in both directions or none: rows without columns (or the other way round)
// are refused when made and when loaded, since their save would not load again (the bytes after
// the table pay for rows of no cells only when more blocks follow, as in a saved game).
TEST_F(GuardadoPraderaTest, AnAreaWithRowsButNoColumnsOrTheOtherWayRoundIsRefused) {
    struct TCaso {
        int filas;
        int columnas;
        bool valido;
    };
    const TCaso casos[] = {{0, 0, true}, {2, 3, true}, {500, 0, false}, {0, 4, false}};
    CZonaPradera zona;
    ASSERT_EQ(zona.Init(&mundo, 1, 1, 7, 8, definicion), 0);
    ASSERT_EQ(Pasar(&zona, true, &contexto), 0);
    const prueba::TBytesArchivo guardado = prueba::Leer(ruta);
    // The one-cell table: its sizes, then its cell byte.
    prueba::TBytesArchivo tabla;
    prueba::Anyadir32(&tabla, 1);
    prueba::Anyadir32(&tabla, 1);
    const auto sitio = std::search(guardado.begin(), guardado.end(), tabla.begin(), tabla.end());
    ASSERT_NE(sitio, guardado.end());
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(std::to_string(caso.filas) + " x " + std::to_string(caso.columnas));
        CZonaPradera hecha;
        EXPECT_EQ(hecha.Init(&mundo, caso.filas, caso.columnas, 7, 8, definicion) == 0,
                  caso.valido);
        if (caso.valido) {
            continue;
        }
        prueba::TBytesArchivo danyado(guardado.begin(), sitio);
        prueba::Anyadir32(&danyado, static_cast<uint32_t>(caso.filas));
        prueba::Anyadir32(&danyado, static_cast<uint32_t>(caso.columnas));
        // Skips the two sizes and the single cell byte, 4 + 4 + 1 = 9. The new table has no cell
        // bytes, as rows times columns is 0 in both refused cases.
        danyado.insert(danyado.end(), sitio + 9, guardado.end());
        // The padding leaves plenty to read after the table, so the load has to fail on the sizes
        // and not for want of bytes.
        danyado.insert(danyado.end(), 1000, 0);
        prueba::Escribir(ruta, danyado);
        CZonaPradera cargada;
        EXPECT_EQ(Pasar(&cargada, false, &contextoOtro), 1);
    }
}

// Grass that burnt out where nobody saw it is still believed in: the save keeps that it no
// longer stands, so the loaded map has no grass there. A save of the older form keeps only the
// beliefs and loads as it always did; a standing mark other than 0 or 1 is a damaged block.
TEST_F(GuardadoPraderaTest, GrassBurntUnseenStaysBurntAfterALoad) {
    AnyadirCivilizacion(0, false);
    AnyadirCivilizacion(1, false);
    CZonaPradera zona;
    CrearPradera(&zona, 5, 6, {"##"});
    CEnteCasilla* ente = zona.DarEnteCasilla(5, 6, 1);
    ASSERT_NE(ente, nullptr);
    ASSERT_TRUE(ente->Danyar(kVidaPradera, kDanyoFuego));
    zona.Actualizar();
    // Neither civilization was shown a cell, so no mark is cleared and the byte still reads as
    // intact although the terrain has already changed. The byte alone cannot tell burnt grass from
    // standing grass.
    ASSERT_EQ(zona.DarCelda(5, 6), kCeldaPraderaIntacta) << "nobody saw it burn";
    ASSERT_EQ(mundo.DarMapa().DarTerreno(5, 6), NORMAL);

    struct TCaso {
        int32_t version;
        uint8_t terrenoQuemada;
    };
    const TCaso casos[] = {{kVersionPartida, NORMAL}, {kVersionPraderaEnPie - 1, PRADERA}};
    std::vector<prueba::TBytesArchivo> guardados;
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.version);
        const auto pasar = [&](CZonaPradera* objeto, bool escribir, CContextoSerializacion* c) {
            return prueba::Pasar(ruta, escribir, [&](CArchivo* archivo) {
                // The version is set before Serializar both when writing and when reading, so the
                // form expected by the load matches the form in the file.
                archivo->PonerVersion(caso.version);
                return objeto->Serializar(archivo, c);
            });
        };
        ASSERT_EQ(pasar(&zona, true, &contexto), 0);
        guardados.push_back(prueba::Leer(ruta));
        CZonaPradera cargada;
        ASSERT_EQ(pasar(&cargada, false, &contextoOtro), 0);
        EXPECT_EQ(otro.DarMapa().DarTerreno(5, 6), caso.terrenoQuemada);
        EXPECT_EQ(DarTipoTerreno(otro.DarMapa().DarPalabra(5, 6, true)), caso.terrenoQuemada);
        EXPECT_EQ(otro.DarMapa().DarTerreno(6, 6), PRADERA) << "the neighbour stands";
    }
    // The meadow has two cells, so the newer form is 2 bytes longer. The next check shows that
    // those bytes come last, after everything the older form holds.
    ASSERT_EQ(guardados[0].size(), guardados[1].size() + 2) << "one standing mark a cell";
    EXPECT_TRUE(std::equal(guardados[1].begin(), guardados[1].end(), guardados[0].begin()))
        << "the older form is the newer one without the marks";

    prueba::TBytesArchivo danyado = guardados[0];
    // Second byte from the end: the standing mark of the first of the two cells.
    danyado[danyado.size() - 2] = 2;
    prueba::Escribir(ruta, danyado);
    CZonaPradera cargada;
    EXPECT_EQ(Pasar(&cargada, false, &contextoOtro), 1);
    EXPECT_FALSE(cargada.EstaInicializada());
}
