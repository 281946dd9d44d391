// The scaffold: builders counted up to the target's capacity, the work and when it completes,
// damage taking work away, the stage shown, its side as builders come and go, its name, the
// clearing of its site, a bridge site's fire points, a refused model, and its save.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Texto.h"
#include "defs/DefEstructura.h"
#include "base/LectorDatos.h"
#include "combat/actions/FabricaAcciones.h"
#include "defs/DefVisual.h"
#include "defs/Definiciones.h"
#include "defs/FicheroDefiniciones.h"
#include "defs/LecturaDefiniciones.h"
#include "structures/Andamio.h"
#include "structures/FabricaEstructuras.h"
#include "structures/TrabajoConstruccion.h"
#include "tests/CarpetasPrueba.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/combat/MundoComportamientos.h"
#include "tests/structures/EstructurasPrueba.h"
#include "world/NombresInternos.h"

namespace {

// The work each troop was credited with, and what the troops were told.
class CTrabajoPrueba : public ITrabajoConstruccion {
public:
    // Returns the work unchanged, so the figures the cases check are the scaffold's own.
    float AjustarTrabajo(CTropa* tropa, float trabajo) override {
        trabajos.push_back({tropa->DarHandle(), trabajo});
        return trabajo;
    }
    void DejarConstruccion(CTropa* tropa) override { dejadas.push_back(tropa->DarHandle()); }
    void AbortarConstruccion(CTropa* tropa) override { abortadas.push_back(tropa->DarHandle()); }
    void ContinuarConstruccion(CTropa* tropa) override {
        continuadas.push_back(tropa->DarHandle());
    }

    // Troops are noted by handle, not by pointer, so a record can still be compared after its
    // troop has been destroyed.
    struct TTrabajo {
        int32_t tropa;
        float trabajo;
    };
    std::vector<TTrabajo> trabajos;
    std::vector<int32_t> dejadas;
    std::vector<int32_t> abortadas;
    std::vector<int32_t> continuadas;
};

// A visual world whose effects are prueba::CEfectosPrueba and that refuses one model file.
class CEscenarioAndamioPrueba : public prueba::CEscenarioEstructurasPrueba {
public:
    // The refused model fails with -1 without reaching the base class; other models are created
    // there as usual.
    int32_t CrearObjetoConMemoria(const char* carpeta, const char* modelo, bool suave) override {
        return rechazado == modelo
                   ? -1
                   : prueba::CEscenarioEstructurasPrueba::CrearObjetoConMemoria(carpeta, modelo,
                                                                                suave);
    }
    std::string rechazado;
};

// "TORRE": *VIDA 600, *FACTOR_CONSTRUCCION 100, *MAX_CONSTRUIR 30, *ANCHO_RODEO 2, shown by
// "TORRE_V" with three stages; "PASO": a bridge of *VIDA 500 shown by "PASO_V" with five stages.
class AndamioTest : public MundoComportamientos {
protected:
    void SetUp() override {
        MundoComportamientos::SetUp();
        // The hook is global and points at a member of this fixture, so TearDown has to withdraw
        // it before the fixture dies.
        PonerTrabajoConstruccion(&trabajo);
        // A site needs this definition of its own besides the one of the structure it becomes.
        Definicion(kDefinicionAndamio, "ANDAMIO", 1, "");
        TDefEstructura* torre = Definicion("TORRE", "TORRE_DEFENSA", 600, "TORRE_V");
        torre->anchoRodeo = 2.0f;
        Definicion("PASO", "PUENTE", 500, "PASO_V");
        Visual("TORRE_V", 3);
        Visual("PASO_V", 5);
        // Fifteen units a second: one unit of work per soldier and tick.
        soldado->udsConstruccion = 15.0f;
        soldado->pcu = 1;
    }
    // Deleting a site releases its fire through the visual world, so the sites go first, while the
    // world, the recorder and the visual world are still in place. The visual world is a member of
    // the fixture and is detached last.
    void TearDown() override {
        for (CAndamio* andamio : andamios) {
            delete andamio;
        }
        PonerTrabajoConstruccion(nullptr);
        MundoComportamientos::TearDown();
        mundo.PonerEscenarioVisual(nullptr);
    }

    // The pointer returned is the registered definition itself, so a caller can still change it
    // afterwards, as SetUp does with the surround of "TORRE". The factor of 100 and the capacity
    // of 30 are common to the definitions made here.
    static TDefEstructura* Definicion(const char* nombre, const char* tipo, int32_t vida,
                                      const char* visual) {
        auto* definicion = CrearDefinicion<TDefEstructura>();
        EXPECT_EQ(definicion->PonerValoresPorDefecto(), 0);
        CopiarTextoCortado(definicion->nombre, sizeof definicion->nombre, nombre);
        CopiarTextoCortado(definicion->representacion, sizeof definicion->representacion, visual);
        definicion->tipo = InternarNombre(tipo);
        definicion->vida = vida;
        definicion->factorConstruccion = 100.0f;
        definicion->maxConstruir = 30;
        DarListaDefEstructuras()->Anyadir(definicion);
        return definicion;
    }
    // Stages "fase0" .. of the model "obra".
    static void Visual(const char* nombre, int fases) {
        // The stages share one model and differ in their geometry name, which is how a case tells
        // which stage is shown.
        auto* visual = CrearDefinicion<TDefVisual>();
        CopiarTextoCortado(visual->nombre, sizeof visual->nombre, nombre);
        EXPECT_EQ(visual->construccion.Init(0, kPasoVectorDinamico), 0);
        for (int i = 0; i < fases; i++) {
            auto* fase = CrearDefinicion<TGeometriaVisual>();
            CopiarTextoCortado(fase->objeto, sizeof fase->objeto, "obra");
            CopiarTextoCortado(fase->geometria, sizeof fase->geometria,
                               "fase" + std::to_string(i));
            EXPECT_EQ(visual->construccion.Insertar(fase, -1), 0);
        }
        DarListaDefVisuales()->Anyadir(visual);
    }

    CAndamio* Andamio(const char* objetivo, const char* nombre = "Torre",
                      CCivilizacion* duenyo = nullptr) {
        auto* andamio = new CAndamio;
        // Listed before Init is checked, so a site whose Init fails is still deleted in TearDown.
        andamios.push_back(andamio);
        EXPECT_EQ(andamio->Init(CrearVector3(15.0f, 0.0f, 15.0f), 0.0f, objetivo, nombre, &mundo,
                                duenyo, kObjetivoEstructura),
                  0);
        return andamio;
    }
    CTropa* Constructores(CCivilizacion* civilizacion, int soldados,
                          const char* tipo = "SOLDADO") {
        // The troop stands at x = 12, 3 units from a site at x = 15. That is beyond the 2.5 units
        // that "TORRE" clears around itself, so builders made here are not pushed away.
        CTropa* tropa = mundo.CrearTropa(civilizacion, 0.0f, CrearVector3(12.0f, 0.0f, 15.0f),
                                         soldados, tipo, "SUELTA", false);
        EXPECT_NE(tropa, nullptr);
        if (tropa) {
            tropa->PonerDefFormacion(&armada);
        }
        return tropa;
    }
    static bool Retirado(const CAndamio* andamio) {
        // Looks at the one bit, since the state can carry other flags at the same time.
        return (andamio->DarEstado() & kEstadoEstructuraRetirada) != 0;
    }
    // Saves through a real file and returns its raw bytes, so that two saves can be compared byte
    // by byte. The file stays at ruta, and the loading cases read it from there.
    std::vector<char> Guardar(CAndamio* andamio, CContextoSerializacion* contexto) {
        EXPECT_EQ(prueba::Pasar(ruta, true,
                                [&](CArchivo* archivo) {
                                    return andamio->Serializar(archivo, contexto);
                                }),
                  0);
        std::ifstream fichero(ruta, std::ios::binary);
        return {std::istreambuf_iterator<char>(fichero), std::istreambuf_iterator<char>()};
    }

    // The visual world with its effects, for the tests that look.
    void ConEscenario() {
        // Call this before placing a site: the site creates its model and its bridge fire during
        // Init, through whatever visual world is set by then.
        escenario.efectos = &efectos;
        mundo.PonerEscenarioVisual(&escenario);
    }

    CTrabajoPrueba trabajo;
    prueba::CEfectosPrueba efectos;
    CEscenarioAndamioPrueba escenario;
    // Owned by the fixture. A case that deletes a site itself has to take it out of this list, or
    // TearDown would delete it again.
    std::vector<CAndamio*> andamios;
};

// One unit per soldier and tick makes the work equal to the number of soldiers at work. With a
// capacity of 30, troops of 20, 20 and 20 give 20, then the 10 places left, then 0. A troop
// without a place is still reported, with no work, which is why the two lists have the same
// length.
TEST_F(AndamioTest, BuildersWorkUpToTheTargetsCapacityInOrderOfArrival) {
    const struct {
        std::vector<int> soldados;
        std::vector<int> trabajan;
    } casos[] = {{{20, 20, 20}, {20, 10, 0}}, {{40, 20}, {30, 0}}, {{10, 10}, {10, 10}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.soldados.size());
        CAndamio* andamio = Andamio("TORRE");
        // The recorder outlives each round of the loop, so the records of the previous site are
        // cleared here.
        trabajo.trabajos.clear();
        for (int n : c.soldados) {
            andamio->AnyadirConstructorPorId(Constructores(roma, n)->DarHandle());
        }
        andamio->Actualizar();
        ASSERT_EQ(trabajo.trabajos.size(), c.trabajan.size());
        for (size_t i = 0; i < c.trabajan.size(); i++) {
            // Rounded because the work is a float worked out from a rate per second.
            EXPECT_EQ(std::lround(trabajo.trabajos[i].trabajo), c.trabajan[i]) << i;
        }
    }
}

TEST_F(AndamioTest, SpecialSoldiersNeverWork) {
    CAndamio* andamio = Andamio("TORRE");
    CTropa* centurion = Constructores(roma, 1, "CENTURIA");
    ASSERT_EQ(centurion->DarNumEspeciales(), 1);
    andamio->AnyadirConstructorPorId(centurion->DarHandle());
    andamio->Actualizar();
    // The troop is still asked for its work; its share is simply 0, so the progress does not move.
    ASSERT_EQ(trabajo.trabajos.size(), 1u);
    EXPECT_EQ(trabajo.trabajos[0].trabajo, 0.0f);
    EXPECT_EQ(andamio->DarProgreso(), 0.0f);
}

TEST_F(AndamioTest, TenSoldiersBuildSixHundredInNineHundredAndOneTicksOrNineInDebug) {
    soldado->udsConstruccion = 1.0f;
    const struct {
        uint32_t depuracion;
        int ticks;
    } casos[] = {{0, 901}, {DEPURACION_ACTIVA | 0x200000, 9}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ticks);
        modo.depuracion = c.depuracion;
        CAndamio* andamio = Andamio("TORRE");
        CTropa* tropa = Constructores(roma, 10);
        andamio->AnyadirConstructorPorId(tropa->DarHandle());
        trabajo.continuadas.clear();
        int ticks = 0;
        // The limit of 2,000 turns a site that never completes into a failed count instead of an
        // endless loop.
        while (!Retirado(andamio) && ticks < 2000) {
            andamio->Actualizar();
            ticks++;
        }
        EXPECT_EQ(ticks, c.ticks);
        // A completed site ends with 0 hit points and no builders, and its troops are told to
        // continue, not to leave or abort. The finished structure is then reached through the
        // site.
        EXPECT_EQ(andamio->DarVida(), 0);
        EXPECT_EQ(andamio->DarConstructores().DarNumElementos(), 0);
        EXPECT_EQ(trabajo.continuadas, std::vector<int32_t>{tropa->DarHandle()})
            << "the builders go on to the next site";
        EXPECT_NE(andamio->DarEstructuraConstruida(), nullptr) << "the world builds the tower";
    }
}

TEST_F(AndamioTest, WhileBuildingTheHitPointsAreTheTruncatedWorkAndNeverBelowOne) {
    CAndamio* andamio = Andamio("TORRE");
    EXPECT_EQ(andamio->DarVida(), 1) << "placed with no work";
    andamio->AnyadirConstructorPorId(Constructores(roma, 3)->DarHandle());
    andamio->Actualizar();
    // Three soldiers add 3 units, and 3 of 600 is 0.5 %, shown as 0. The floor of 1 sets a site
    // just placed apart from a destroyed or finished one, which has 0.
    EXPECT_EQ(andamio->DarVida(), 3);
    EXPECT_EQ(andamio->DarPorcentajeVisto(-1), 0);
    // Setting the hit points of a site sets its work too. Other cases use this to reach a given
    // progress without builders.
    andamio->PonerVida(300);
    EXPECT_EQ(andamio->DarPorcentajeVisto(-1), 50);
}

TEST_F(AndamioTest, DamageTakesWorkAwayAndABridgeSiteKeepsOneHitPointWithItsFireOut) {
    const struct {
        const char* objetivo;
        int32_t vida;
        int32_t golpe;
        int32_t vidaDespues;
        // For the tower, 40 - 100 stops at 0 and 400 - 100 leaves 300, with the work following the
        // hit points. The bridge site stops at 1, however hard the blow.
        float progresoDespues;
    } casos[] = {{"TORRE", 40, 100, 0, 0.0f},
                 {"TORRE", 400, 100, 300, 300.0f},
                 {"PASO", 50, 1000, 1, 1.0f}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.objetivo) + " " + std::to_string(c.vida));
        CAndamio* andamio = Andamio(c.objetivo);
        andamio->PonerVida(c.vida);
        // The fire is lit and checked before the blow, or finding it out afterwards would prove
        // nothing.
        andamio->SumarFuego(400);
        ASSERT_EQ(andamio->DarFuego(), 400);
        andamio->RecibirDanyo(c.golpe, 0, {});
        EXPECT_EQ(andamio->DarVida(), c.vidaDespues);
        EXPECT_EQ(andamio->DarProgreso(), c.progresoDespues);
        // At its last hit point a bridge site can neither burn nor be attacked, so it stays in
        // place for builders to resume.
        if (andamio->ConstruyePuente()) {
            EXPECT_EQ(andamio->DarFuego(), 0);
            EXPECT_FALSE(andamio->PuedeArder());
            EXPECT_FALSE(andamio->EsAtacablePara(-1));
            EXPECT_FALSE(andamio->OlvidarAlMorir()) << "an unfinished bridge site";
        }
    }
}

TEST_F(AndamioTest, TheStageShownFollowsTheWork) {
    CAndamio* andamio = Andamio("TORRE");
    EXPECT_STREQ(andamio->DarGeometria(), "fase0");
    const struct {
        int32_t trabajo;
        // Three stages share 600 units, 200 each: 199 / 200 gives stage 0, 200 / 200 gives stage
        // 1, and 599 is still stage 2. The last row goes back to 100, as damage would, and the
        // stage goes back with it.
        const char* geometria;
    } casos[] = {{199, "fase0"}, {200, "fase1"}, {399, "fase1"}, {400, "fase2"},
                 {599, "fase2"}, {100, "fase0"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.trabajo);
        andamio->PonerVida(c.trabajo);
        // The stage is brought up to date by the tick. The site has no builders, so the tick adds
        // no work to the value just set.
        andamio->Actualizar();
        EXPECT_STREQ(andamio->DarGeometria(), c.geometria);
    }
}

TEST_F(AndamioTest, TheLastBuilderLeavingMakesItNeutralAndAnyNewBuilderTakesItOver) {
    CCivilizacion* nadie = Civilizacion("Nadie", 8);
    // This neutral side must exist beforehand, because it is the one an abandoned site passes to.
    nadie->PonerNeutral(true);
    CAndamio* andamio = Andamio("TORRE", "Torre", roma);
    CTropa* primera = Constructores(roma, 4);
    CTropa* segunda = Constructores(roma, 4);
    for (CTropa* tropa : {primera, segunda}) {
        andamio->AnyadirConstructorPorId(tropa->DarHandle());
    }
    EXPECT_EQ(andamio->DarTropaConstructora(), primera);
    EXPECT_EQ(andamio->DarNumeroConstructores(), 8);
    EXPECT_TRUE(andamio->AdmiteConstructores());
    // Two troops of 4 take 8 of the 30 places, which leaves 22.
    EXPECT_EQ(andamio->DarHuecoConstructores(soldado), 22);
    EXPECT_FALSE(andamio->EsHostilPara(roma));
    EXPECT_TRUE(andamio->EsHostilPara(galia));

    andamio->QuitarTropa(primera->DarHandle());
    // The side changes when the list of builders empties, not when the troop that came first
    // leaves.
    EXPECT_EQ(andamio->DarCivilizacion(), roma) << "one builder is left";
    andamio->QuitarTropa(segunda->DarHandle());
    // The troops are told in the order they left.
    EXPECT_EQ(trabajo.dejadas, (std::vector<int32_t>{primera->DarHandle(), segunda->DarHandle()}));
    EXPECT_EQ(andamio->DarCivilizacion(), nadie);
    EXPECT_FALSE(andamio->EsHostilPara(galia)) << "no builders";

    // The site still belongs to the neutral side, and the arrival of a builder is enough to hand
    // it to that builder's side.
    andamio->AnyadirConstructorPorId(Constructores(galia, 4)->DarHandle());
    EXPECT_EQ(andamio->DarCivilizacion(), galia);
}

TEST_F(AndamioTest, ATroopLeavingStopsBuilding) {
    // With no hook installed the scaffold credits the work as it stands and deals with the troop
    // directly, which is the path this case follows.
    PonerTrabajoConstruccion(nullptr);
    CAndamio* andamio = Andamio("TORRE");
    CTropa* tropa = Constructores(roma, 4);
    // The link has two ends, the troop's note of its site and the site's list of builders, and
    // both are set here. Leaving has to clear the troop's end as well, back to -1.
    tropa->PonerConstruccion(andamio->DarHandle());
    andamio->AnyadirConstructorPorId(tropa->DarHandle());
    andamio->Actualizar();
    EXPECT_EQ(andamio->DarProgreso(), 4.0f) << "its work counts as it is";
    andamio->QuitarTropa(tropa->DarHandle());
    EXPECT_EQ(tropa->DarIdConstruccion(), -1);
}

TEST_F(AndamioTest, ReleasingTheBuildersDropsThemAll) {
    CAndamio* andamio = Andamio("TORRE");
    CTropa* tropa = Constructores(roma, 4);
    CTropa* perdida = Constructores(galia, 4);
    andamio->AnyadirConstructorPorId(tropa->DarHandle());
    andamio->AnyadirConstructorPorId(perdida->DarHandle());
    // Destroyed after joining, so the site is left to deal with a handle that has no troop behind
    // it.
    mundo.DestruirTropa(perdida);
    andamio->LiberarConstructores();
    EXPECT_EQ(andamio->DarConstructores().DarNumElementos(), 0);
    EXPECT_EQ(trabajo.abortadas, std::vector<int32_t>{tropa->DarHandle()})
        << "a troop that is gone is only dropped";
}

TEST_F(AndamioTest, ItsNameIsWhatItBecomesFollowedByAnd) {
    const struct {
        const char* nombre;
        const char* propio;
        const char* obra;
    } casos[] = {{"Torre", "Torre_AND", "Torre"}, {"", "AND", "AND"}, {nullptr, "AND", "AND"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.propio);
        CAndamio* andamio = Andamio("TORRE", c.nombre);
        // The qualified call reaches the base class's version, which gives the stored name with
        // its ending. The version that fills a buffer gives the name of what is being built.
        EXPECT_STREQ(andamio->CEstructura::DarNombreEstructura(), c.propio);
        char obra[kLongitudNombreEstructura];
        andamio->DarNombreEstructura(obra, sizeof obra);
        // "Torre_AND" loses its ending, but a bare "AND", which a null or empty name produces, has
        // no name before it and comes back whole.
        EXPECT_STREQ(obra, c.obra);
    }
}

TEST_F(AndamioTest, AnUnknownTargetFailsInit) {
    CAndamio andamio;
    EXPECT_EQ(andamio.Init(CrearVector3(15.0f, 0.0f, 15.0f), 0.0f, "NADA", "Nada", &mundo,
                           nullptr, kObjetivoEstructura),
              1);
    EXPECT_FALSE(andamio.EstaInicializado());
    // "TORRE" exists as a structure, so this failure shows that the kind of target decides which
    // definitions are searched.
    EXPECT_EQ(andamio.Init(CrearVector3(15.0f, 0.0f, 15.0f), 0.0f, "TORRE", "Nada", &mundo,
                           nullptr, kObjetivoMaquina),
              1)
        << "no machine of that name";
}

TEST_F(AndamioTest, IdleTroopsInsideTheSurroundArePushedOutAtTheNextClearing) {
    CAndamio* andamio = Andamio("TORRE");
    // A troop made here is still taking up its formation until the world moves it.
    const auto enSitio = [&](float x, float z) {
        CTropa* tropa = Constructores(roma, 4);
        // The troop is moved into place and its substate set to quiet by hand, which makes it
        // idle. The rows below then spoil one condition each.
        tropa->PonerPosicion(CrearVector3(x, 0.0f, z), false, 0, false);
        tropa->DarControl().PonerSubestado(SUBESTADO_QUIETO);
        return tropa;
    };
    CTropa* quieta = enSitio(16.0f, 15.0f);
    ASSERT_TRUE(quieta->DarControl().EstaLibre());
    struct Caso {
        const char* que;
        CTropa* tropa;
    };
    const Caso quedan[] = {
        {"on the move", enSitio(15.0f, 14.0f)},
        {"still forming", enSitio(15.0f, 16.0f)},
        {"a builder at work", enSitio(14.0f, 15.0f)},
        {"beyond *ANCHO_RODEO + 0.5", enSitio(17.6f, 15.0f)},
    };
    // The first three rows were made idle by enSitio, so what exempts them is set afterwards:
    // another state, a substate of forming up, and a building action.
    quedan[0].tropa->DarControl().PonerEstado(ESTADO_QUIETO + 1);
    quedan[1].tropa->DarControl().PonerSubestado(SUBESTADO_CAMBIAR_FORMACION);
    quedan[2].tropa->DarControl().PonerAccion(CrearAccion(kAccionConstruir));
    // Order counts are taken after the states are set, so a change from here on comes from the
    // site's own ticks.
    const int32_t antes = quieta->DarControl().DarNumOrdenes();
    std::vector<int32_t> ordenes;
    for (const Caso& c : quedan) {
        ordenes.push_back(c.tropa->DarControl().DarNumOrdenes());
    }
    // The wait runs its full length without an order; the tick after it is the one that clears the
    // site.
    for (int tick = 0; tick < kTicksApartarTropas; tick++) {
        andamio->Actualizar();
    }
    EXPECT_EQ(quieta->DarControl().DarNumOrdenes(), antes) << "not yet";
    andamio->Actualizar();
    ASSERT_EQ(quieta->DarControl().DarNumOrdenes(), antes + 1);
    const TOrdenTropa& orden = quieta->DarControl().DarUltimaOrden();
    // The troop stands at x = 16, on the +x side and level with the centre in z, so it is sent
    // straight out along x. Half its formation's depth is added so that its near edge, and not
    // just its middle, clears the 2.5 units.
    EXPECT_FLOAT_EQ(orden.x, 15.0f + 2.5f + quieta->DarFondoFormacion() * 0.5f);
    EXPECT_FLOAT_EQ(orden.z, 15.0f);
    for (size_t i = 0; i < ordenes.size(); i++) {
        EXPECT_EQ(quedan[i].tropa->DarControl().DarNumOrdenes(), ordenes[i]) << quedan[i].que;
    }
}

TEST_F(AndamioTest, ABurningBridgeSiteSpreadsItsFireOverItsStagesPoints) {
    ConEscenario();
    CAndamio* andamio = Andamio("PASO");
    // The effect is created when the site is placed and gets its points later, once there is fire.
    EXPECT_EQ(efectos.tipos, std::vector<int32_t>{16}) << "the bridge fire, from the start";
    andamio->PonerVida(50);
    andamio->Actualizar();
    EXPECT_EQ(andamio->DarNumPuntosFuego(), 0) << "not burning";
    andamio->SumarFuego(400);
    const struct {
        int32_t trabajo;
        int puntos;
    } casos[] = {{50, 6}, {150, 16}, {250, 26}, {350, 26}, {450, 0}, {50, 6}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.trabajo);
        andamio->PonerVida(c.trabajo);
        andamio->Actualizar();
        EXPECT_EQ(andamio->DarNumPuntosFuego(), c.puntos);
        // The effect has to hold the same number of points as the site reports, so points of the
        // previous stage must not linger in it.
        EXPECT_EQ(efectos.puntos.size(), static_cast<size_t>(c.puntos));
    }
    delete andamio;
    // The site was deleted by hand to watch its fire go, so the list is emptied before TearDown
    // can delete it again.
    andamios.clear();
    EXPECT_TRUE(efectos.puntos.empty());
    EXPECT_EQ(efectos.liberados.count(1), 1u) << "the fire goes with the site";
}

TEST_F(AndamioTest, AModelTheVisualWorldRefusesLeavesTheSiteStandingWithoutItsLook) {
    // Set before the site is placed, so the model is already refused during Init, which succeeds
    // all the same.
    escenario.rechazado = "obra";
    ConEscenario();
    CAndamio* andamio = Andamio("TORRE");
    EXPECT_EQ(andamio->DarVida(), 1);
    // Creating the model again still reports the failure, and the last model asked for is the
    // "VACIO" one used in its place.
    EXPECT_EQ(andamio->CrearModelo(), 1);
    ASSERT_FALSE(escenario.modelos.empty());
    EXPECT_EQ(escenario.modelos.back(), "VACIO");
}

// The site of a structure casts the target's blob, and none (not the engine's default blob at
// its middle) when the target names none.
TEST_F(AndamioTest, ASiteCastsItsTargetsShadowOrNone) {
    ConEscenario();
    // The shadow is set before a site of this definition is placed. Plain "TORRE" names none, and
    // its site passes that on as -1.
    Definicion("TORRE_SOMBRA", "TORRE_DEFENSA", 600, "TORRE_V")->idSombra = 2;
    CAndamio* torre = Andamio("TORRE");
    CAndamio* conSombra = Andamio("TORRE_SOMBRA", "Sombra");
    EXPECT_EQ(escenario.Objeto(torre->DarIdModelo())->tipoSombra, -1);
    EXPECT_EQ(escenario.Objeto(conSombra->DarIdModelo())->tipoSombra, 2);
}

TEST_F(AndamioTest, SaveLoadSaveKeepsTheWorkTheBuildersAndTheTargetAndRelightsTheBridgeFire) {
    ConEscenario();
    CAndamio* andamio = Andamio("PASO", "Vado", roma);
    andamio->PonerVida(120);
    andamio->PonerEstructuraAsociada(77);
    for (int n : {3, 5}) {
        andamio->AnyadirConstructorPorId(Constructores(roma, n)->DarHandle());
    }
    // One tick with both troops takes the work from 120 to 120 + 3 + 5 = 128.
    andamio->Actualizar();
    CContextoSerializacion contexto;
    contexto.PonerMundo(&mundo);
    const std::vector<char> guardado = Guardar(andamio, &contexto);

    // Made by class code and never given an Init, so what the checks find in it comes from
    // Serializar alone.
    auto* cargado = static_cast<CAndamio*>(CrearEstructuraPorTipo(kCodigoClaseAndamio));
    andamios.push_back(cargado);
    // Reads the file that Guardar has just left at ruta; the second save overwrites it once the
    // load is done.
    ASSERT_EQ(prueba::Pasar(ruta, false,
                            [&](CArchivo* archivo) {
                                return cargado->Serializar(archivo, &contexto);
                            }),
              0);
    EXPECT_EQ(cargado->DarProgreso(), andamio->DarProgreso());
    EXPECT_EQ(cargado->DarConstructores().DarNumElementos(), 2);
    EXPECT_TRUE(cargado->ConstruyePuente());
    EXPECT_STREQ(cargado->DarNombreObjetivo(), "PASO");
    EXPECT_EQ(cargado->DarCivilizacion(), roma);
    // One fire belongs to the site saved and the other to the site loaded, as both are alive here.
    EXPECT_EQ(efectos.tipos, (std::vector<int32_t>{16, 16})) << "the bridge fire again";
    // Comparing the bytes also covers values not read back one by one, such as the associated
    // structure 77.
    EXPECT_EQ(Guardar(cargado, &contexto), guardado);
}

TEST_F(AndamioTest, ALoadWhoseBuilderCountOutrunsTheFileFails) {
    CAndamio* andamio = Andamio("TORRE");
    andamio->AnyadirConstructorPorId(Constructores(roma, 3)->DarHandle());
    CContextoSerializacion contexto;
    contexto.PonerMundo(&mundo);
    std::vector<char> bytes = Guardar(andamio, &contexto);
    // The count sits just before the one id and the closing block step.
    const int32_t idTropa = andamio->DarConstructores().DarCabeza()->elemento;
    const std::string id(reinterpret_cast<const char*>(&idTropa), 4);
    // Searched from the end, because the same four bytes may also turn up earlier in the save.
    const size_t posicion = std::string(bytes.begin(), bytes.end()).rfind(id);
    ASSERT_NE(posicion, std::string::npos);
    // 0x10000000 is 268,435,456 ids of 4 bytes, a gigabyte, claimed by a file that holds one id.
    const int32_t enorme = 0x10000000;
    std::memcpy(&bytes[posicion - 4], &enorme, 4);
    {
        // The inner block closes the stream, so the changed bytes are on disk before the load
        // opens the file.
        std::ofstream fichero(ruta, std::ios::binary | std::ios::trunc);
        fichero.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    auto* cargado = static_cast<CAndamio*>(CrearEstructuraPorTipo(kCodigoClaseAndamio));
    // Listed before the load is tried, so the half-loaded site is deleted in TearDown too.
    andamios.push_back(cargado);
    EXPECT_NE(prueba::Pasar(ruta, false,
                            [&](CArchivo* archivo) {
                                return cargado->Serializar(archivo, &contexto);
                            }),
              0);
}

TEST_F(AndamioTest, TheMissionsDefenceTowerSiteLoadsFromTheDefinitionText) {
    ASSERT_EQ(CargarFicheroDefiniciones(
                  (std::string(VARNHOLT_FIXTURES) + "/defs/AndamioTorre.dat").c_str()),
              0);
    const std::string mision = prueba::RutaTemporal("andamio", "mision.mss");
    prueba::Escribir(mision, std::string("{\n*ESTRUCTURA\n{\n*DEFINICION ANDAMIO_GENERICO\n"
                             "*NOMBRE \"TorreVado\"\n*TIPO_CONSTRUCCION TORRE_DEFENSA\n"
                             "*POSICION 20.5 0 20.5\n}\n}\n"));
    CLectorDatos lector;
    ASSERT_EQ(lector.Abrir(mision.c_str(), false), 0);
    EXPECT_EQ(mundo.LeerMision(&lector), 0);
    lector.Cerrar(false);
    std::remove(mision.c_str());
    // The message after the check is evaluated only if the check fails, that is, when there is a
    // first message to show.
    EXPECT_TRUE(mensajes.empty()) << mensajes.front();
    ASSERT_EQ(mundo.DarMapa().DarAndamios().DarNumElementos(), 1);
    // This site was made by the world while reading the mission, so it is not added to the
    // fixture's list for deletion.
    auto* andamio = static_cast<CAndamio*>(mundo.DarMapa().DarAndamios()[0]);
    EXPECT_EQ(andamio->DarVida(), 1);
    // The maximum comes from the tower to be built, while the definition the site reports is still
    // the scaffold's own.
    EXPECT_EQ(andamio->DarVidaMaxima(), 1200);
    EXPECT_FALSE(andamio->ConstruyePuente());
    EXPECT_STREQ(andamio->DarDefEstructura()->nombre, kDefinicionAndamio);
    EXPECT_STREQ(andamio->CEstructura::DarNombreEstructura(), "TorreVado_AND");
    EXPECT_STREQ(andamio->DarGeometria(), "andamiaje");
    EXPECT_EQ(andamio->DarContorno().DarNumElementos(), 4) << "the tower's outline";
    EXPECT_EQ(andamio->DarCasillasBorde().DarNumElementos(), 4);
}

}  // namespace
