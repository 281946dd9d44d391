// The notices the world gives the local player, the points marked for the strategies, and the
// markers it keeps on the map.
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/strategies/Estrategia.h"
#include "ai/strategies/EstrategiaDefensiva.h"
#include "defs/DefVisual.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "movement/MovimientoTropa.h"
#include "structures/Estructura.h"
#include "tests/combat/MundoComportamientos.h"
#include "world/IObjetoGrafico.h"
#include "world/Marcador.h"

namespace {

// The troop flag bit that marks a familiar; the attack test adds it to the flags a troop already
// has.
constexpr uint32_t kTropaFamiliar = 0x200000;

// A strategy that notes who marked which point.
class CEstrategiaAvisos : public CEstrategiaDefensiva {
public:
    // Replaces the defensive strategy's own handling, so a marked point is recorded and has no
    // other effect here.
    void RecibirAviso(CCivilizacion* civilizacion, const TVector2D& punto) override {
        avisos.push_back({civilizacion, punto});
    }
    struct TAviso {
        CCivilizacion* civilizacion;
        TVector2D punto;
    };
    std::vector<TAviso> avisos;
};

// A game mode whose player colour i is 0xFF000000 + i.
class CModoColores : public CModoJuegoPrueba {
public:
    // Each index gives a different colour, so a notice's colour tells which player's index was
    // looked up.
    uint32_t DarColorJugador(int32_t indice) const override {
        return 0xFF000000u + static_cast<uint32_t>(indice);
    }
};

// Roma is the local player, Etruria its ally, Galia and Britania enemies of both and of each
// other.
class AvisosMundoTest : public MundoComportamientos {
protected:
    // The base class sets up the world and the other sides first, since everything below uses
    // them. The game mode is replaced by the one whose interface the tests read their notices
    // from.
    void SetUp() override {
        MundoComportamientos::SetUp();
        mundo.PonerModoJuego(&colores);
        britania = Civilizacion("Britania", 2);
        roma->PonerLocal(true);
        CDefinicionesTropaPrueba::Unidad("HALCON", "HALCON", -1, "CUADRO");
        // The hero's definition needs a unit name of its own: the attack test requires
        // EsUnidadUnicaConNombre to hold for a troop made from it.
        TDefUnidad* heroe = CDefinicionesTropaPrueba::Unidad("HEROE", "INFANTERIA_LIGERA", -1,
                                                             "SUELTA");
        std::snprintf(heroe->nombreUnidad, sizeof heroe->nombreUnidad, "Arminio");
        casa.Init(&mundo);
        casa.PonerPosicion3D(CrearVector3(20.0f, 0.0f, 25.0f));
    }
    // The structure was initialised with the world, so it is ended before the base class tears
    // that world down.
    void TearDown() override {
        casa.End();
        MundoComportamientos::TearDown();
    }
    const std::vector<TAvisoJuego>& Avisos() const { return colores.interfaz.avisos; }
    // Clears both things an attack can touch, the notices shown and the emitter's battle clock, so
    // that each case starts from nothing.
    void ReiniciarAvisos() {
        colores.interfaz.avisos.clear();
        mundo.DarEmisor().Init(&mundo);
    }
    // The emitter's count of ticks since the last battle stands at 0 only when an attack has just
    // been reported to it; after ReiniciarAvisos it is something else.
    bool EmisorAvisado() { return mundo.DarEmisor().DarTicksDesdeBatalla() == 0; }

    CModoColores colores;
    CCivilizacion* britania = nullptr;
    CEstructura casa;
};

// Every notice of the world flashes 50 ticks and stays 225.
void ComprobarTiempos(const TAvisoJuego& aviso) {
    EXPECT_EQ(aviso.destello, 50);
    EXPECT_EQ(aviso.vida, 225);
}

// AvisarAtaque has two separate effects, a notice on screen and a report to the emitter, and the
// table checks them apart. An ally's or a falcon's attack is shown but not reported, while a lone
// hero's or a familiar's is reported but not shown. Flag 1 gives notices of kind 1 when the local
// side attacks, and flag 0 gives kind 0 when it is the one attacked.
TEST_F(AvisosMundoTest, AnAttackConcernsTheLocalPlayerWhenItsSideOrItsTroopTakesPart) {
    CTropa* romana = Tropa(roma, 5.0f);
    CTropa* gala = Tropa(galia, 10.0f);
    CTropa* britana = Tropa(britania, 15.0f);
    CTropa* etrusca = Tropa(etruria, 20.0f);
    CTropa* halcon = Tropa(roma, 25.0f, "HALCON");
    CTropa* heroe = mundo.CrearTropa(roma, 0.0f, CrearVector3(3.0f, 0.0f, 3.0f), 1, "HEROE",
                                     "SUELTA", false);
    ASSERT_NE(heroe, nullptr);
    ASSERT_TRUE(heroe->EsUnidadUnicaConNombre());
    CTropa* familiar = Tropa(roma, 27.0f);
    // The bit is added to the flags already set, so the troop keeps its other properties.
    familiar->PonerFlags(familiar->DarFlags() | kTropaFamiliar);
    CTropa* familiarGalo = Tropa(galia, 28.0f);
    familiarGalo->PonerFlags(familiarGalo->DarFlags() | kTropaFamiliar);

    // The notice's kind and the entity at whose point it stands; none when kind is -1.
    struct Caso {
        const char* caso;
        CTropa* atacante;
        CEnte* victima;
        int32_t flag;
        int32_t tipo;
        // The notice stands at the troop of the local side, which may be attacker or victim. When
        // gala attacks romana with flag 0, the point is romana's.
        const CEnte* en;
        // Whether the emitter is told of the battle, which does not depend on a notice being
        // shown.
        bool emisor;
    };
    const Caso casos[] = {
        {"two enemies of the local player", gala, britana, 0, -1, nullptr, false},
        {"the local player's troop attacks", romana, gala, 1, 1, romana, true},
        {"an enemy attacks a local troop", gala, romana, 0, 0, romana, true},
        {"an enemy's stroke at a local troop", gala, romana, 1, -1, nullptr, true},
        {"an ally attacks", etrusca, gala, 1, 1, etrusca, false},
        {"an ally is attacked", gala, etrusca, 0, 0, etrusca, false},
        {"the local player attacks a structure", romana, &casa, 1, 1, romana, true},
        {"an enemy attacks a structure", gala, &casa, 0, -1, nullptr, false},
        {"an enemy attacks nothing", gala, nullptr, 0, -1, nullptr, false},
        {"a falcon attacks", halcon, gala, 1, 1, halcon, false},
        {"a falcon is attacked", gala, halcon, 0, 0, halcon, false},
        {"a lone named hero attacks", heroe, gala, 1, -1, nullptr, true},
        {"a familiar attacks", familiar, gala, 1, -1, nullptr, true},
        {"the local player strikes a familiar", romana, familiarGalo, 1, -1, nullptr, true},
        {"an enemy's familiar is the victim of a reaction", romana, familiarGalo, 0, 0, romana,
         true},
    };
    for (const Caso& c : casos) {
        ReiniciarAvisos();
        mundo.AvisarAtaque(c.atacante, c.victima, c.flag);
        EXPECT_EQ(EmisorAvisado(), c.emisor) << c.caso;
        // A kind of -1 means no notice, so there is no element to look at and the remaining checks
        // are skipped.
        if (c.tipo == -1) {
            EXPECT_TRUE(Avisos().empty()) << c.caso;
            continue;
        }
        ASSERT_EQ(Avisos().size(), 1u) << c.caso;
        const TAvisoJuego& aviso = Avisos()[0];
        EXPECT_EQ(aviso.tipo, c.tipo) << c.caso;
        // The id is the attacker's even when the notice stands at the victim's point.
        EXPECT_EQ(aviso.idEnte, c.atacante->DarHandle()) << c.caso;
        EXPECT_EQ(aviso.valor, 1) << c.caso;
        EXPECT_EQ(aviso.punto.x, c.en->DarPosicion2D().x) << c.caso;
        EXPECT_EQ(aviso.punto.z, c.en->DarPosicion2D().z) << c.caso;
        EXPECT_EQ(aviso.color, 0u) << c.caso;
        ComprobarTiempos(aviso);
    }
}

// With Roma no longer local, its own stroke at an enemy, which otherwise gives both a notice and a
// report, gives neither.
TEST_F(AvisosMundoTest, WithoutALocalPlayerAnAttackShowsNothing) {
    roma->PonerLocal(false);
    mundo.AvisarAtaque(Tropa(roma, 5.0f), Tropa(galia, 10.0f), 1);
    EXPECT_TRUE(Avisos().empty());
    EXPECT_FALSE(EmisorAvisado());
}

// Galia marks the point and is an enemy of both listeners, so delivery does not depend on
// alliances. The local player also gets one notice of kind 3, tied to no entity: its id and value
// are 0.
TEST_F(AvisosMundoTest, APointMarkedForEverybodyReachesEveryStrategyAndTheLocalPlayer) {
    CEstrategiaAvisos deRoma, deBritania;
    roma->PonerEstrategia(&deRoma);
    britania->PonerEstrategia(&deBritania);
    // Colour index 3 becomes 0xFF000003 through CModoColores, which the notice must carry.
    galia->PonerIndiceColor(3);
    mundo.MarcarPuntoParaTodos(galia, CrearVector2D(12.0f, 14.0f));
    for (const CEstrategiaAvisos* estrategia : {&deRoma, &deBritania}) {
        ASSERT_EQ(estrategia->avisos.size(), 1u);
        EXPECT_EQ(estrategia->avisos[0].civilizacion, galia);
        EXPECT_EQ(estrategia->avisos[0].punto.x, 12.0f);
        EXPECT_EQ(estrategia->avisos[0].punto.z, 14.0f);
    }
    ASSERT_EQ(Avisos().size(), 1u);
    const TAvisoJuego& aviso = Avisos()[0];
    EXPECT_EQ(aviso.tipo, 3);
    EXPECT_EQ(aviso.color, 0xFF000003u) << "the marking player's colour";
    EXPECT_EQ(aviso.idEnte, 0);
    EXPECT_EQ(aviso.valor, 0);
    EXPECT_EQ(aviso.punto.x, 12.0f);
    ComprobarTiempos(aviso);
}

// Two marks are made in a row without clearing the records, so the later counts are totals.
// Galia's mark reaches Galia alone; Etruria's reaches Etruria and its ally Roma, and leaves
// Galia's count at 1.
TEST_F(AvisosMundoTest, APointMarkedForAlliesReachesTheAlliesAndShowsOnlyForAnAllyOfTheLocalPlayer) {
    CEstrategiaAvisos deRoma, deGalia, deEtruria;
    roma->PonerEstrategia(&deRoma);
    galia->PonerEstrategia(&deGalia);
    etruria->PonerEstrategia(&deEtruria);
    mundo.MarcarPuntoParaAliados(galia, CrearVector2D(1.0f, 2.0f));
    EXPECT_EQ(deGalia.avisos.size(), 1u) << "a side is its own ally";
    EXPECT_TRUE(deRoma.avisos.empty());
    EXPECT_TRUE(deEtruria.avisos.empty());
    EXPECT_TRUE(Avisos().empty()) << "not the local player's ally";

    mundo.MarcarPuntoParaAliados(etruria, CrearVector2D(1.0f, 2.0f));
    EXPECT_EQ(deRoma.avisos.size(), 1u);
    EXPECT_EQ(deEtruria.avisos.size(), 1u);
    EXPECT_EQ(deGalia.avisos.size(), 1u);
    ASSERT_EQ(Avisos().size(), 1u);
    EXPECT_EQ(Avisos()[0].tipo, 3);
}

// Five calls are made and three notices are expected, compared by position in the order of the
// calls. Those about the structure carry the value 2, the one about the troop carries 1.
TEST_F(AvisosMundoTest, SiegesTrainingAndStrayTroopsGiveTheirNotices) {
    mundo.AvisarAsedio(&casa);
    mundo.AvisarEntrenamiento(roma, &casa);
    mundo.AvisarEntrenamiento(galia, &casa);
    CTropa* tropa = Tropa(roma, 5.0f);
    // The two flights differ by 0.1 in z to pin the limit: at 29.9 the troop is 19.9 away and
    // nothing is said, at 30.0 it is 20 away and the notice comes. The distance of exactly 20
    // therefore counts as far.
    tropa->DarMovimiento()->IrVolando(CrearVector2D(5.0f, 29.9f));
    mundo.AvisarLejosDeRuta(tropa);
    tropa->DarMovimiento()->IrVolando(CrearVector2D(5.0f, 30.0f));
    mundo.AvisarLejosDeRuta(tropa);

    struct Caso {
        int32_t tipo;
        int32_t id;
        int32_t valor;
        TVector2D punto;
    };
    const Caso casos[] = {{7, casa.DarHandle(), 2, casa.DarPosicion2D()},
                          {4, casa.DarHandle(), 2, casa.DarPosicion2D()},
                          {2, tropa->DarHandle(), 1, tropa->DarPosicion2D()}};
    ASSERT_EQ(Avisos().size(), std::size(casos)) << "not Galia's training, nor 19.9 away";
    for (size_t i = 0; i < std::size(casos); i++) {
        EXPECT_EQ(Avisos()[i].tipo, casos[i].tipo);
        EXPECT_EQ(Avisos()[i].idEnte, casos[i].id) << casos[i].tipo;
        EXPECT_EQ(Avisos()[i].valor, casos[i].valor) << casos[i].tipo;
        EXPECT_EQ(Avisos()[i].punto.x, casos[i].punto.x) << casos[i].tipo;
        EXPECT_EQ(Avisos()[i].punto.z, casos[i].punto.z) << casos[i].tipo;
        ComprobarTiempos(Avisos()[i]);
    }

    roma->PonerLocal(false);
    ReiniciarAvisos();
    mundo.AvisarAsedio(&casa);
    EXPECT_TRUE(Avisos().empty()) << "no local player";
}

// --- markers ---

// A graphic object that keeps what a marker tells it; its animation ends when a test says so.
class CObjetoMarcadorPrueba : public IObjetoGrafico {
public:
    // The fields start at values the marker should not leave behind, such as animation -1, frame
    // -1 and a loop that is on. An expected 0 or false then proves that the marker really made the
    // call.
    void PonerVisible(bool nuevo) override { visible = nuevo; }
    void PonerTransformacion(const TCuaternion&, const TVector3& nueva) override {
        posicion = nueva;
    }
    void PonerAnimacion(int indice, int frameInicio, bool nuevoBucle, float) override {
        animacion = indice;
        frame = frameInicio;
        bucle = nuevoBucle;
    }
    // Any animation name is found at index 0, so the markers always have an animation to start.
    int DarIndiceAnimacion(const char*) const override { return 0; }
    int DarNumFrames(int) const override { return 0; }
    // Keeps each step apart instead of a running total, so a test can check how an advance was
    // divided between frames and ticks.
    void ActualizarAnimacion(uint32_t tiempo) override { avances.push_back(tiempo); }
    bool AnimacionTerminada() const override { return terminada; }
    void PonerRepeticiones(int32_t veces) override { repeticiones = veces; }

    bool visible = false;
    TVector3 posicion;
    int animacion = -1;
    int frame = -1;
    bool bucle = true;
    std::vector<uint32_t> avances;
    bool terminada = false;
    int32_t repeticiones = 0;
};

// A visual world that makes a recording object of every model it is asked for.
class CEscenarioMarcadores : public CEscenarioVisualPrueba {
public:
    // Ids count up from 1 and are not used again after a model is destroyed, so the first marker's
    // object is 1 and the second's is 2. Folder and model name are joined as given, which is what
    // the tests compare.
    int32_t CrearObjetoGrafico(const char* carpeta, const char* modelo) override {
        modelos.push_back(std::string(carpeta) + modelo);
        objetos[++ultimo] = std::make_unique<CObjetoMarcadorPrueba>();
        return ultimo;
    }
    IObjetoGrafico* DarObjetoGrafico(int32_t id) override { return Objeto(id); }
    void DestruirObjetoGrafico(int32_t id) override { objetos.erase(id); }
    // Gives null for an id that was never made or is already destroyed. The map owns the objects,
    // so a pointer from here stays valid until that id is destroyed, even when others are added.
    CObjetoMarcadorPrueba* Objeto(int32_t id) {
        auto it = objetos.find(id);
        return it == objetos.end() ? nullptr : it->second.get();
    }

    int32_t ultimo = 0;
    std::map<int32_t, std::unique_ptr<CObjetoMarcadorPrueba>> objetos;
    std::vector<std::string> modelos;
};

class MarcadoresMundoTest : public MundoComportamientos {
protected:
    void SetUp() override {
        MundoComportamientos::SetUp();
        mundo.PonerEscenarioVisual(&escenario);
    }
    // The base class goes first because its unloading is what destroys the remaining markers;
    // checked earlier, a test that leaves markers standing would fail.
    void TearDown() override {
        MundoComportamientos::TearDown();
        EXPECT_TRUE(escenario.objetos.empty()) << "unloading destroys the markers' models";
    }
    // Places each marker at the same point (4, 1, 6) with a default rotation. The tests expect 1
    // from the first call and 2 from the second.
    int Marcar(int32_t tipo, const char* nombre = nullptr) {
        return mundo.AnyadirMarcador(tipo, CrearVector3(4.0f, 1.0f, 6.0f), TCuaternion{}, nombre);
    }
    int Numero() const { return mundo.DarMarcadores().DarNumElementos(); }

    CEscenarioMarcadores escenario;
};

// The life is counted in ticks, not in animation time. After 100 ticks the marker still stands,
// and the next one finds its life used up and removes it together with its graphic object.
TEST_F(MarcadoresMundoTest, ANamedModelLiesAHundredTicksPlusTheTickThatFindsItsLifeOut) {
    ASSERT_EQ(Marcar(MARCADOR_MODELO, "Flecha"), 1);
    ASSERT_EQ(escenario.modelos, std::vector<std::string>{".\\OBJ\\Flecha"});
    CObjetoMarcadorPrueba* objeto = escenario.Objeto(1);
    ASSERT_NE(objeto, nullptr);
    EXPECT_TRUE(objeto->visible);
    EXPECT_EQ(objeto->posicion.x, 4.0f);
    EXPECT_EQ(objeto->posicion.y, 1.0f);
    EXPECT_EQ(objeto->animacion, 0);
    EXPECT_EQ(objeto->repeticiones, -1) << "it plays without end";
    EXPECT_EQ(mundo.DarMarcadores()[0].x, 4.0f);
    EXPECT_EQ(mundo.DarMarcadores()[0].z, 6.0f);

    // True hides the markers and false shows them again.
    mundo.MostrarMarcadores(true);
    EXPECT_FALSE(objeto->visible);
    for (int tick = 0; tick < 100; tick++) {
        mundo.ActualizarMarcadores();
    }
    EXPECT_EQ(Numero(), 1) << "hidden markers go on counting";
    mundo.MostrarMarcadores(false);
    EXPECT_TRUE(objeto->visible);
    // This is the 101st tick. It destroys the graphic object, so objeto must not be used after it.
    mundo.ActualizarMarcadores();
    EXPECT_EQ(Numero(), 0);
    EXPECT_TRUE(escenario.objetos.empty());
}

// The mode applies to markers already on the map and to those added while it is on, and leaving it
// shows both kinds again.
TEST_F(MarcadoresMundoTest, TheCinematicModeHidesTheMarkersAndThosePlacedMeanwhile) {
    ASSERT_EQ(Marcar(MARCADOR_MODELO, "Flecha"), 1);
    mundo.PonerModoCinematica(true);
    EXPECT_TRUE(mundo.EnModoCinematica());
    ASSERT_EQ(Marcar(MARCADOR_PENDON), 2);
    EXPECT_FALSE(escenario.Objeto(1)->visible);
    EXPECT_FALSE(escenario.Objeto(2)->visible);
    mundo.PonerModoCinematica(false);
    EXPECT_TRUE(escenario.Objeto(1)->visible);
    EXPECT_TRUE(escenario.Objeto(2)->visible);
}

// The name is looked up among the visual definitions first: Piedra has one, so the model loaded is
// its first geometry's, roca_grande. Flecha, in the other tests, has none and is itself the
// model's name.
TEST_F(MarcadoresMundoTest, ANamedModelShowsTheFirstModelOfTheVisualDefinitionOfItsName) {
    auto* visual = CrearDefinicion<TDefVisual>();
    std::snprintf(visual->nombre, sizeof visual->nombre, "Piedra");
    ASSERT_EQ(visual->normal.Init(0, 4), 0);
    auto* geometria = CrearDefinicion<TGeometriaVisual>();
    std::snprintf(geometria->objeto, sizeof geometria->objeto, "roca_grande");
    ASSERT_EQ(visual->normal.Insertar(geometria, -1), 0);
    DarListaDefVisuales()->Anyadir(visual);
    ASSERT_EQ(Marcar(MARCADOR_MODELO, "Piedra"), 1);
    EXPECT_EQ(escenario.modelos, std::vector<std::string>{".\\OBJ\\roca_grande"});
}

// Each tick moves the banner's target on by 100, and interpolation advances the animation only by
// what is still lacking. At 0.25 it gets 25, at 0.75 another 50, and the second tick adds the last
// 25 to reach 100. Interpolating at 1.0 then gives the whole next 100, so the third tick has
// nothing to add. The steps sum to 200, with no time played twice.
TEST_F(MarcadoresMundoTest, AMoveBannerPlaysItsAnimationSmoothlyAndGoesWhenItEnds) {
    ASSERT_EQ(Marcar(MARCADOR_PENDON), 1);
    ASSERT_EQ(escenario.modelos, std::vector<std::string>{".\\OBJ\\Pendon_Mover"});
    CObjetoMarcadorPrueba* objeto = escenario.Objeto(1);
    ASSERT_NE(objeto, nullptr);
    EXPECT_FALSE(objeto->bucle) << "played once";
    EXPECT_EQ(objeto->frame, 0);
    mundo.InterpolarMarcadores(0.5f);
    EXPECT_TRUE(objeto->avances.empty()) << "nothing to reach before the first tick";

    mundo.ActualizarMarcadores();  // shown 0, next 100
    mundo.InterpolarMarcadores(0.25f);
    mundo.InterpolarMarcadores(0.75f);
    mundo.ActualizarMarcadores();  // catches up to 100, next 200
    mundo.InterpolarMarcadores(1.0f);
    mundo.ActualizarMarcadores();  // already at 200
    EXPECT_EQ(objeto->avances, (std::vector<uint32_t>{25, 50, 25, 100}));

    // The banner has no tick count of its own to run out: the tick that finds its animation
    // finished removes it.
    objeto->terminada = true;
    mundo.ActualizarMarcadores();
    EXPECT_EQ(Numero(), 0);
    EXPECT_TRUE(escenario.objetos.empty());
}

// Without a visual world neither marker has a graphic object, yet both are placed and
// interpolating them does no harm. The banner has no animation to wait for and goes at once, while
// the named model lives by its count.
TEST_F(MarcadoresMundoTest, WithoutAModelABannerEndsAtTheNextTickAndANamedModelCountsItsTicks) {
    mundo.PonerEscenarioVisual(nullptr);
    ASSERT_EQ(Marcar(MARCADOR_PENDON), 1);
    ASSERT_EQ(Marcar(MARCADOR_MODELO, "Flecha"), 2);
    mundo.InterpolarMarcadores(0.5f);
    mundo.ActualizarMarcadores();
    ASSERT_EQ(Numero(), 1);
    EXPECT_EQ(mundo.DarMarcadores()[0].tipo, MARCADOR_MODELO);
    // Starts at 1 because one tick has already been spent: 1 + 100 makes the same 101 ticks as for
    // a marker with a model.
    for (int tick = 1; tick <= 100; tick++) {
        mundo.ActualizarMarcadores();
    }
    EXPECT_EQ(Numero(), 0);
}

// The other tests call ActualizarMarcadores themselves; here the world's own step must do it,
// shown by a finished banner that goes after one Actualizar.
TEST_F(MarcadoresMundoTest, MarkersCountDownInTheWorldStep) {
    ASSERT_EQ(Marcar(MARCADOR_PENDON), 1);
    escenario.Objeto(1)->terminada = true;
    mundo.Actualizar();
    EXPECT_EQ(Numero(), 0);
}

}  // namespace
