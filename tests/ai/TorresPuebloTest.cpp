// The defence towers of a managed village: the tower state against the towers standing on the
// village's tower sites, the decision's conditions, the scaffold finished rather than doubled,
// ordinary troops turned into builders (split or whole), the tower defenders and their request,
// and the tower fields' save record with its damaged loads.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/AnalisisPueblo.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/DatosIAMapa.h"
#include "ai/analysis/OrdenesIA.h"
#include "ai/strategies/ActitudIA.h"
#include "ai/tactics/TacticaGestionPueblo2.h"
#include "ai/tactics/TorresPueblo.h"
#include "defs/DefEstructura.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "structures/Andamio.h"
#include "structures/Guarnicion.h"
#include "structures/Pueblo.h"
#include "structures/TorreDefensa.h"
#include "tests/ai/BatallonPrueba.h"
#include "tests/ai/MundoPueblosPrueba.h"

namespace {

// The tactic as the tower work sees it: its answers set by the test, its calls counted.
class CDuenyoTorresPrueba : public CDuenyoTorres {
public:
    // The getters hand out whatever the public fields below hold at the moment of the call, so a
    // test can change the owner between two calls of the tower code without telling it.
    CMundo* DarMundo() const override { return mundo; }
    CCerebroIA* DarCerebro() const override { return cerebro; }
    CBatallon* DarGrupo() override { return grupo; }
    CLista<int32_t>* DarConstructores() override { return &constructores; }
    int32_t DarPueblo() const override { return pueblo; }
    // With conDatos off the owner answers null, which is how a village without a record, and so
    // without tower sites, is played.
    const TDatosIAPueblo* DarDatosPueblo() const override { return conDatos ? &datos : nullptr; }
    int32_t DarEstadoPueblo() const override { return estadoPueblo; }
    int32_t DarFaseDistribucion() const override { return fase; }
    int32_t DarValorDuenyo() const override { return -1; }
    bool PermiteLigeras() const override { return ligeras; }
    bool EstaCombatiendo() const override { return combatiendo; }
    bool PuedeTrabajar() override { return true; }
    // The definition is ignored: the flag alone tells whether the builders at work still reach the
    // need, so a test can end the building without moving any troop.
    bool ConstructoresSuficientes(const TDefEstructura* /*definicion*/) override {
        return suficientes;
    }
    // The builders go back to the group before the list is emptied; in the other order the group
    // would receive nothing. It needs a group, so a test that calls it must have set one.
    void SoltarConstructores() override {
        soltadas++;
        grupo->AnyadirTropas(&constructores);
        constructores.Vaciar();
    }
    int32_t ElegirReparacion() override { return reparacion; }
    // Only noted down, as no distribution stands behind this owner. The tests read the list to see
    // which troops were taken out of it.
    void QuitarDeDistribucion(int32_t idTropa) override { quitadas.push_back(idTropa); }
    void ActualizarListas() override { listasActualizadas++; }
    void PonerConstructoresCortos(bool nuevos) override { cortos = nuevos; }
    void Redistribuir(bool pronto) override { redistribuciones.push_back(pronto); }

    CMundo* mundo = nullptr;
    CCerebroIA* cerebro = nullptr;
    CBatallon* grupo = nullptr;
    // Troop handles, handed out by pointer through DarConstructores, so the tower code fills this
    // very list and the tests look at it afterwards.
    CLista<int32_t> constructores;
    int32_t pueblo = -1;
    TDatosIAPueblo datos;
    bool conDatos = true;
    // 3 is a village that is ours with men inside; 2 is ours with nobody inside, and then no
    // defenders are sent.
    int32_t estadoPueblo = 3;
    int32_t fase = 0;
    bool ligeras = true;
    bool combatiendo = false;
    bool suficientes = false;
    // -1 means nothing to repair. Any pending repair, such as the 5 of one case, keeps the tower
    // decision waiting.
    int32_t reparacion = -1;
    bool cortos = false;
    int soltadas = 0;
    int listasActualizadas = 0;
    std::vector<int32_t> quitadas;
    // One entry for each call, holding its argument: false when a lost site asks for a re-plan,
    // true when a defender comes back to the group.
    std::vector<bool> redistribuciones;
};

// The village's three tower sites, around it at (32, 32).
const TPuntoCasilla kSitios[] = {{20, 20}, {44, 20}, {32, 46}};

}  // namespace

// Joins a village, the scripted owner and the tower work under test. GoogleTest builds a new
// fixture for each test, so towers, group and attitude changes do not pass from one test to the
// next; inside a test, the loops over cases must clean up for themselves.
class TorresPuebloTest : public BatallonPrueba {
protected:
    // A failed ASSERT here leaves SetUp and GoogleTest then skips the test body, so no test runs
    // with a null village or attitude.
    void SetUp() override {
        BatallonPrueba::SetUp();
        auto* aldea = new CPueblo;
        ASSERT_EQ(aldea->Init(CrearVector3(32.0f, 0.0f, 32.0f), 0.0f, "PUEBLO_GALO", "Aldea",
                              &mundo, -1, -1, -1, nullptr, "PUEBLO_GALO1"),
                  0);
        ASSERT_GT(mundo.DarMapa().AnyadirPueblo(aldea), 0);
        pueblo = aldea;
        duenyo.mundo = &mundo;
        duenyo.cerebro = cerebro;
        // The group starts empty; each test that needs men adds troops or puts another group in
        // its place.
        duenyo.grupo = Grupo({});
        duenyo.pueblo = aldea->DarHandle();
        duenyo.datos.idPueblo = aldea->DarHandle();
        // The sites are written into the owner's own record, not the map's. A test that runs the
        // real tactic has to fill the map's record itself.
        duenyo.datos.puntos[PUNTOS_TORRES].assign(std::begin(kSitios), std::end(kSitios));
        actitud = cerebro->DarActitud();
        ASSERT_NE(actitud, nullptr);
        // The need of 5 men is what the troop sizes in the tests are measured against: 8 velites
        // cover it alone, 3 do not.
        actitud->minimasUnidadesConstruyendo = 5;
        // No waiting before the first tower, so one update can already decide. Both values are set
        // before Reiniciar receives the brain, so the reset finds them in place.
        actitud->segsHastaConstruirTorres = 0;
        torres.Reiniciar(cerebro);
    }

    // Roma's garrison of the village, known to every side.
    void Guarnicion() {
        auto* guarnicion = new CGuarnicion;
        ASSERT_EQ(guarnicion->Init(CrearVector3(32.5f, 0.0f, 38.5f), 0.0f, "GUARNICION",
                                   "Guarnicion", &mundo, true),
                  0);
        ASSERT_GT(mundo.DarMapa().AnyadirEstructuraPropia(guarnicion), 0);
        guarnicion->PonerCivilizacion(roma);
        guarnicion->HacerConocidaPorTodos();
        // The village reaches its garrison through this handle. The decision test sets it to -1
        // for a while to hide the garrison without pulling it down.
        pueblo->PonerIdEnlazada(guarnicion->DarHandle());
    }
    // A defence tower of the sample definition at (x, z), in Roma's sight.
    CTorreDefensa* Torre(float x, float z) {
        // EXPECT is used in this helper and in Andamio because GoogleTest's ASSERT macros return
        // without a value and do not compile in a function that returns one.
        auto* torre = new CTorreDefensa;
        EXPECT_EQ(torre->Init(CrearVector3(x, 0.0f, z), 0.0f, "TORRE_DEFENSA", "", &mundo, false),
                  0);
        EXPECT_GT(mundo.DarMapa().AnyadirTorreDefensa(torre), 0);
        // The sight is written by hand, since no world step runs between adding the tower and the
        // test's first look at it.
        torre->PonerVista(roma->DarJugador(), kEstructuraVista | kEstructuraVisibleAhora,
                          torre->DarVida());
        return torre;
    }
    // Half a cell is added to reach the centre of the site's cell: site 0 at (20, 20) gives a
    // tower at (20.5, 20.5).
    CTorreDefensa* TorreEnSitio(int i) {
        return Torre(static_cast<float>(kSitios[i].x) + 0.5f,
                     static_cast<float>(kSitios[i].y) + 0.5f);
    }
    // A scaffold of Roma's defence tower at (x, z).
    CAndamio* Andamio(float x, float z) {
        auto* andamio = new CAndamio;
        EXPECT_EQ(andamio->Init(CrearVector3(x, 0.0f, z), 0.0f, "TORRE_DEFENSA", "Torre",
                                &mundo, roma, kObjetivoEstructura),
                  0);
        // Zero is accepted here, while adding a tower or the garrison must return more than zero.
        EXPECT_GE(mundo.DarMapa().AnyadirAndamio(andamio), 0);
        return andamio;
    }
    // The structure falls.
    void Derribar(CEstructura* estructura) {
        // Setting the life to zero is not enough: the step after it lets the world take the
        // structure down. The callers do not use the pointer again.
        estructura->PonerVida(0);
        Avanzar(1);
    }
    int32_t NumAndamiosEnSitio(int i) {
        CLista<int32_t> andamios;
        BuscarAndamiosEnSitio(&mundo, kSitios[i], &andamios);
        return andamios.DarNumElementos();
    }

    // The tower fields in the order of the tactic's record, through the file.
    int Pasar(CTorresPueblo* objeto, bool escribir) {
        // One routine serves saving and loading, so both go through the parts in the same order.
        // The first result other than 0 is kept and the parts after it are skipped, which lets a
        // cut file fail at the part where it ends.
        const std::string ruta = prueba::RutaTemporal("torres_pueblo", "registro");
        return prueba::Pasar(ruta, escribir, [&](CArchivo* archivo) {
            int resultado = objeto->SerializarEstado(archivo);
            resultado = resultado ? resultado : objeto->SerializarPeticion(archivo);
            resultado = resultado ? resultado : objeto->SerializarDefensores(archivo);
            resultado = resultado ? resultado : objeto->SerializarTemporizador(archivo);
            return resultado ? resultado : objeto->SerializarCuenta(archivo);
        });
    }
    // Saves to the temporary file and reads it back as raw bytes, so a test can compare, cut or
    // alter them before giving them to Cargar.
    prueba::TBytesArchivo Guardar(CTorresPueblo* objeto) {
        EXPECT_EQ(Pasar(objeto, true), 0);
        return prueba::Leer(prueba::RutaTemporal("torres_pueblo", "registro"));
    }
    // The result is kept before the file is removed, so a refused load cleans up too. It is
    // returned and not checked here, because some tests expect the load to fail.
    int Cargar(CTorresPueblo* objeto, const prueba::TBytesArchivo& bytes) {
        const std::string ruta = prueba::RutaTemporal("torres_pueblo", "registro");
        prueba::Escribir(ruta, bytes);
        const int resultado = Pasar(objeto, false);
        std::remove(ruta.c_str());
        return resultado;
    }

    CPueblo* pueblo = nullptr;
    TActitudIA* actitud = nullptr;
    CDuenyoTorresPrueba duenyo;
    CTorresPueblo torres;
};

// Each case is a single update from the building state. Enough builders keep the state even with
// three towers standing; once they fall short, the count decides: 3 of 3 ends in all built and
// releases them, 2 of 3 goes back to deciding, asks for a re-plan and releases nobody.
TEST_F(TorresPuebloTest, BuildingEndsInAllBuiltOnlyWhenEverySiteHasATowerAndALostTowerReopens) {
    struct Caso {
        int torresEnPie;
        bool suficientes;  // the builders at work still reach the need
        int32_t estado;
        int soltadas;
        size_t redistribuciones;
    };
    const Caso casos[] = {
        {3, true, TORRES_CONSTRUYENDO, 0, 0},
        {3, false, TORRES_CONSTRUIDAS, 1, 0},
        {2, false, TORRES_DECIDIENDO, 0, 1},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.torresEnPie);
        std::vector<CTorreDefensa*> levantadas;
        for (int i = 0; i < caso.torresEnPie; i++) {
            levantadas.push_back(TorreEnSitio(i));
        }
        duenyo.suficientes = caso.suficientes;
        duenyo.soltadas = 0;
        duenyo.redistribuciones.clear();
        // The state is forced for every case, since the one before may have ended in another.
        torres.PonerEstado(TORRES_CONSTRUYENDO);
        torres.ActualizarTorres(duenyo);
        EXPECT_EQ(torres.DarEstado(), caso.estado);
        EXPECT_EQ(duenyo.soltadas, caso.soltadas);
        ASSERT_EQ(duenyo.redistribuciones.size(), caso.redistribuciones);
        for (bool pronto : duenyo.redistribuciones) {
            EXPECT_FALSE(pronto) << "only the re-plan is asked for";
        }
        // The sites must be bare again before the next case: the last one needs exactly two
        // towers, and leftovers would make three.
        for (CTorreDefensa* torre : levantadas) {
            Derribar(torre);
        }
    }
    // All built stays while the three stand; one lost sends the work back to deciding.
    std::vector<CTorreDefensa*> levantadas = {TorreEnSitio(0), TorreEnSitio(1), TorreEnSitio(2)};
    EXPECT_EQ(ContarTorresConstruidas(&mundo, &duenyo.datos), 3);
    torres.PonerEstado(TORRES_CONSTRUIDAS);
    torres.ActualizarTorres(duenyo);
    EXPECT_EQ(torres.DarEstado(), TORRES_CONSTRUIDAS);
    Derribar(levantadas[1]);
    torres.ActualizarTorres(duenyo);
    EXPECT_EQ(torres.DarEstado(), TORRES_DECIDIENDO);
}

// The conditions must all hold in the same update. A running count drops by one each time: 3
// becomes 2 and the decision waits, 1 becomes 0 and building starts in that same call. Without a
// record the work stops for lack of sites and the builders are released.
TEST_F(TorresPuebloTest, TheDecisionWaitsForTheGarrisonTheRepairsAndTheCountdown) {
    Guarnicion();
    duenyo.grupo->AnyadirTropa(Tropa(roma, "VELITE", 30.0f, 30.0f, 8)->DarHandle());
    struct Caso {
        const char* nombre;
        bool guarnicionVista;
        int32_t reparacion;
        int32_t cuenta;
        bool conSitios;
        int32_t estado;
        int32_t cuentaDespues;
        int soltadas;
    };
    const Caso casos[] = {
        {"no garrison seen", false, -1, 0, true, TORRES_DECIDIENDO, 0, 0},
        {"something to repair", true, 5, 0, true, TORRES_DECIDIENDO, 0, 0},
        {"countdown running", true, -1, 3, true, TORRES_DECIDIENDO, 2, 0},
        {"countdown ends now", true, -1, 1, true, TORRES_CONSTRUYENDO, 0, 0},
        {"no tower sites", true, -1, 0, false, TORRES_SIN_SITIOS, 0, 1},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The reset comes first so that it cannot undo the count the case sets next.
        torres.Reiniciar(cerebro);
        torres.PonerCuenta(caso.cuenta);
        duenyo.reparacion = caso.reparacion;
        duenyo.conDatos = caso.conSitios;
        duenyo.soltadas = 0;
        // The link is remembered and put back right after the update, so hiding the garrison in
        // one case does not hide it in the following ones.
        const int32_t guarnicion = pueblo->DarIdEnlazada();
        if (!caso.guarnicionVista) {
            pueblo->PonerIdEnlazada(-1);
        }
        torres.ActualizarTorres(duenyo);
        pueblo->PonerIdEnlazada(guarnicion);
        EXPECT_EQ(torres.DarEstado(), caso.estado);
        EXPECT_EQ(torres.DarCuenta(), caso.cuentaDespues);
        EXPECT_EQ(duenyo.soltadas, caso.soltadas);
        // Builders taken by the case return to the group for the next one. This call also raises
        // soltadas, which is why the counter is checked before it and zeroed at the start of each
        // case.
        duenyo.SoltarConstructores();
    }
}

TEST_F(TorresPuebloTest, AScaffoldWithin12OfTheFirstFreeSiteIsFinishedInsteadOfAnewOne) {
    // The first site has its tower; the second a scaffold 12 away, the third nothing.
    TorreEnSitio(0);
    // The scaffold stands at (56, 20), exactly 12 from the site at (44, 20), so the limit itself
    // still counts as near. Further down the same check at 56.5 fails.
    CAndamio* andamio = Andamio(static_cast<float>(kSitios[1].x) + 12.0f,
                                static_cast<float>(kSitios[1].y));
    TVector2D posicion;
    // The start values 1 and 0 differ from the expected orientation and id, so the checks prove
    // that the search writes both.
    float orientacion = 1.0f;
    int32_t id = 0;
    ASSERT_TRUE(CTorresPueblo::BuscarSitioTorre(duenyo, &posicion, &orientacion, &id));
    EXPECT_EQ(id, andamio->DarHandle());
    // The position is the centre of the site's cell, 44 + 0.5 and 20 + 0.5, and not the place of
    // the scaffold, which is known only by its id.
    EXPECT_FLOAT_EQ(posicion.x, 44.5f);
    EXPECT_FLOAT_EQ(posicion.z, 20.5f);
    EXPECT_FLOAT_EQ(orientacion, 0.0f);

    // An idle troop able to assault walls reaches only wall points, so no building order of
    // such a troop starts: these velites are made plain builders.
    auto* velite = const_cast<TDefUnidad*>(BuscarDefUnidad("VELITE"));
    ASSERT_NE(velite, nullptr);
    velite->flags &= ~FLAG_PUEDE_ASALTAR;
    CTropa* velites = Tropa(roma, "VELITE", 40.0f, 26.0f, 8);
    duenyo.grupo->AnyadirTropa(velites->DarHandle());
    ASSERT_TRUE(torres.PlanificarTorre(duenyo)) << "8 men of the group cover the need of 5";
    EXPECT_FALSE(duenyo.cortos);
    EXPECT_EQ(duenyo.listasActualizadas, 1);
    ASSERT_EQ(duenyo.constructores.DarNumElementos(), 1);
    // The troop moves whole from one list to the other: it is on the builders list, no longer in
    // the group, and reported once to the distribution. It must not be in both, or it could get
    // orders from two sides.
    EXPECT_EQ(duenyo.constructores.DarCabeza()->elemento, velites->DarHandle());
    EXPECT_FALSE(duenyo.grupo->ContieneTropa(velites->DarHandle()));
    EXPECT_EQ(duenyo.quitadas, std::vector<int32_t>{velites->DarHandle()});
    // The builders walk to the scaffold, then work on it.
    EXPECT_TRUE(AvanzarHasta(
        [&] { return CTorresPueblo::DarConstruccionDeConstructores(duenyo) != nullptr; }, 400));
    EXPECT_EQ(CTorresPueblo::DarConstruccionDeConstructores(duenyo), andamio);
    // More steps with the builders at work show that no second scaffold appears, neither on their
    // site nor on the next free one.
    Avanzar(30);
    EXPECT_EQ(NumAndamiosEnSitio(1), 1);
    EXPECT_EQ(NumAndamiosEnSitio(2), 0);

    // One more cell away the scaffold belongs to no site: the site itself is offered.
    Derribar(andamio);
    Andamio(static_cast<float>(kSitios[1].x) + 12.5f, static_cast<float>(kSitios[1].y));
    ASSERT_TRUE(CTorresPueblo::BuscarSitioTorre(duenyo, &posicion, &orientacion, &id));
    // -1 stands for no scaffold to finish: a new tower would be started at the position given.
    EXPECT_EQ(id, -1);
}

TEST_F(TorresPuebloTest, ATroopFarAboveTheNeedIsSplitAndASmallerOneTurnsWhole) {
    struct Caso {
        int32_t soldados;
        int32_t constructores;  // men of the troop that turns
        int32_t enGrupo;        // men left in the group
    };
    // 12 is 7 above 5, more than 4: split; 8 is 3 above: whole.
    const Caso casos[] = {{12, 5, 7}, {8, 8, 0}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.soldados);
        CBatallon* grupo = Grupo({Romana(30.0f, 30.0f, caso.soldados)});
        duenyo.grupo = grupo;
        duenyo.constructores.Vaciar();
        duenyo.quitadas.clear();
        int32_t necesarios = 5;
        CTorresPueblo::ConvertirEnConstructores(duenyo, &necesarios, PotenciaTropa);
        // The need is lowered by the men that turned, and may fall below zero: 5 - 5 = 0 after the
        // split, 5 - 8 = -3 when the whole troop turns.
        EXPECT_EQ(necesarios, 5 - caso.constructores);
        ASSERT_EQ(duenyo.constructores.DarNumElementos(), 1);
        // The builder is looked up by the handle on the list, because after a split the group and
        // the builders hold two different troops.
        CTropa* ligera = BuscarTropaViva(&mundo, duenyo.constructores.DarCabeza()->elemento);
        ASSERT_NE(ligera, nullptr);
        EXPECT_EQ(ligera->DarUnidades().DarNumElementos(), caso.constructores);
        // The change has only been ordered at this point: the troop is already a builder on the
        // list while it is still turning light.
        EXPECT_TRUE(ligera->EstaTransformandoALigera());
        CLista<CTropa*> quedan;
        grupo->DarPunterosTropas(&quedan);
        int32_t soldados = 0;
        for (const auto* nodo = quedan.DarCabeza(); nodo; nodo = nodo->siguiente) {
            soldados += nodo->elemento->DarUnidades().DarNumElementos();
        }
        EXPECT_EQ(soldados, caso.enGrupo);
        EXPECT_EQ(duenyo.quitadas.size(), caso.enGrupo == 0 ? 1u : 0u)
            << "only a troop that leaves the group leaves the distribution";
    }
}

// With 3 velites 2 men are missing, so the legion of 8, 6 above that, is split and two troops are
// listed. Without light conversion the velites alone give 3 of 5: the answer is false, yet they
// stay on the list. In a fight not even the velites are taken.
TEST_F(TorresPuebloTest, BuildersComeFromTheGroupsBuildersAndLightConversionOnlyOutOfAFight) {
    struct Caso {
        bool combatiendo;
        bool ligeras;
        bool asignados;
        int32_t constructores;
    };
    // The need is 5; a velite troop of 3 builds, a legion troop of 8 may turn.
    const Caso casos[] = {
        {false, true, true, 2},
        {false, false, false, 1},
        {true, true, false, 0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.combatiendo << caso.ligeras);
        duenyo.grupo = Grupo({Tropa(roma, "VELITE", 30.0f, 30.0f, 3), Romana(30.0f, 34.0f, 8)});
        duenyo.constructores.Vaciar();
        duenyo.combatiendo = caso.combatiendo;
        duenyo.ligeras = caso.ligeras;
        const TDefEstructura* torre = CTorresPueblo::DarDefTorre(duenyo);
        ASSERT_NE(torre, nullptr);
        EXPECT_EQ(CTorresPueblo::AsignarConstructores(duenyo, 5, torre->maxConstruir, torre,
                                                      CrearVector2D(20.5f, 20.5f), 0.0f, -1),
                  caso.asignados);
        EXPECT_EQ(duenyo.constructores.DarNumElementos(), caso.constructores);
    }
}

TEST_F(TorresPuebloTest, OnlyARaceThatBuildsTheTowerGetsItsDefinition) {
    EXPECT_NE(CTorresPueblo::DarDefTorre(duenyo), nullptr) << "Romans build towers";
    CBatallon germanos;
    ASSERT_EQ(germanos.Init(&mundo, cerebro, germania), 0);
    // The brain stays the Roman one and only the group changes, so the race that counts is the
    // group's. The local group is replaced by null below before it goes out of scope.
    duenyo.grupo = &germanos;
    EXPECT_EQ(CTorresPueblo::DarDefTorre(duenyo), nullptr) << "Barbarians do not";
    duenyo.grupo = nullptr;
    EXPECT_EQ(CTorresPueblo::DarDefTorre(duenyo), nullptr);
}

// The timer drops before it is tested: 40 becomes 39 and nothing is asked, while 1 reaches 0 and
// the request is made in the same call, which sets the timer anew. Sending the archers does not
// depend on it.
TEST_F(TorresPuebloTest, TheDefenderRequestIsMadeOnlyWhenItsTimerIsZero) {
    CTorreDefensa* torre = TorreEnSitio(0);
    struct Caso {
        int32_t temporizador;
        int32_t despues;
        bool pedido;
    };
    const Caso casos[] = {{0, kTicksPeticionDefensores, true}, {40, 39, false}, {1, 1818, true}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.temporizador);
        torres.Reiniciar(cerebro);
        CTropa* arqueros = Tropa(roma, "SAGITARIO", 22.0f, 26.0f, 8);
        duenyo.grupo = Grupo({arqueros});
        torres.PonerTemporizador(caso.temporizador);
        torres.GuarnecerTorres(duenyo);
        EXPECT_EQ(torres.DarTemporizador(), caso.despues);
        if (caso.pedido) {
            // One tower without occupants asks for one defender; the archers cover its power.
            const int32_t falta = torres.DarPeticionTotal();
            EXPECT_EQ(torres.DarPeticion(), std::min(actitud->potMinPuestoTorreDefensa, falta));
            EXPECT_LE(falta, 0);
        } else {
            // Both values are still the -1 left by the reset, which tells "never asked" apart from
            // a shortage of zero.
            EXPECT_EQ(torres.DarPeticion(), -1);
            EXPECT_EQ(torres.DarPeticionTotal(), -1);
        }
        // Sent into the tower either way, out of the group and on the defenders list.
        EXPECT_TRUE(torres.EsDefensor(arqueros->DarHandle()));
        EXPECT_FALSE(duenyo.grupo->ContieneTropa(arqueros->DarHandle()));
        EXPECT_EQ(arqueros->DarIdEstructuraEntrada(), torre->DarHandle());
        // Giving the defender up sets the timer to 0, so the next pass may ask again at once
        // instead of waiting out the rest.
        EXPECT_TRUE(torres.QuitarDefensor(arqueros->DarHandle()));
        EXPECT_EQ(torres.DarTemporizador(), 0) << "giving a defender up clears the marker";
        mundo.DestruirTropa(arqueros);
    }
}

// Each case after the first breaks one condition and nobody is sent. In the last the record still
// has its sites, so the state alone is enough to stop it. The legion is there to show that the
// troop's class is checked too.
TEST_F(TorresPuebloTest, DefendersAreSentOnlyWhenTheVillageIsOursAndHeldAndTowersAreWanted) {
    TorreEnSitio(0);
    struct Caso {
        const char* nombre;
        int32_t estadoPueblo;
        int32_t fase;
        int32_t estadoTorres;
        bool enviados;
    };
    const Caso casos[] = {
        {"ours and held", 3, 0, TORRES_DECIDIENDO, true},
        {"ours, nobody inside", 2, 0, TORRES_DECIDIENDO, false},
        {"distribution phase 4", 3, 4, TORRES_DECIDIENDO, false},
        {"no tower sites", 3, 0, TORRES_SIN_SITIOS, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The reset drops the archers of the previous case, as dead defenders stay listed; the
        // state is set after it so that it holds.
        torres.Reiniciar(cerebro);
        torres.PonerEstado(caso.estadoTorres);
        duenyo.estadoPueblo = caso.estadoPueblo;
        duenyo.fase = caso.fase;
        CTropa* arqueros = Tropa(roma, "SAGITARIO", 22.0f, 26.0f, 8);
        CTropa* legion = Romana(24.0f, 26.0f, 8);
        duenyo.grupo = Grupo({arqueros, legion});
        torres.GuarnecerTorres(duenyo);
        EXPECT_EQ(torres.EsDefensor(arqueros->DarHandle()), caso.enviados);
        EXPECT_FALSE(torres.EsDefensor(legion->DarHandle())) << "not of the defenders' class";
        mundo.DestruirTropa(arqueros);
        mundo.DestruirTropa(legion);
    }
}

TEST_F(TorresPuebloTest, ADefenderTiedToNoTowerGoesBackToTheGroupAndADeadOneStaysListed) {
    // One troop covers a tower's power: each pass sends one, to the next tower.
    CTorreDefensa* torre = TorreEnSitio(0);
    TorreEnSitio(1);
    CTropa* arqueros = Tropa(roma, "SAGITARIO", 22.0f, 26.0f, 8);
    CTropa* muertos = Tropa(roma, "SAGITARIO", 40.0f, 26.0f, 8);
    duenyo.grupo = Grupo({arqueros, muertos});
    torres.GuarnecerTorres(duenyo);
    torres.GuarnecerTorres(duenyo);
    ASSERT_TRUE(torres.EsDefensor(arqueros->DarHandle()));
    ASSERT_TRUE(torres.EsDefensor(muertos->DarHandle()));
    ASSERT_EQ(arqueros->DarIdEstructuraEntrada(), torre->DarHandle());
    // Earlier requests are cleared, so what is recorded from here on comes from the purges.
    duenyo.redistribuciones.clear();
    torres.PurgarDefensores(duenyo);
    EXPECT_EQ(torres.DarDefensores().DarNumElementos(), 2) << "both on their way in";
    EXPECT_TRUE(duenyo.redistribuciones.empty());

    // Stopped short of its tower, a troop is no defender any more; a dead one stays listed.
    DetenerTropa(arqueros);
    // The handle is copied while the troop exists; after it is destroyed the pointer must not be
    // used.
    const int32_t idMuertos = muertos->DarHandle();
    mundo.DestruirTropa(muertos);
    torres.PurgarDefensores(duenyo);
    EXPECT_FALSE(torres.EsDefensor(arqueros->DarHandle()));
    EXPECT_TRUE(duenyo.grupo->ContieneTropa(arqueros->DarHandle()));
    EXPECT_TRUE(torres.EsDefensor(idMuertos));
    // Exactly one prompt redistribution, caused by the troop that came back; the dead one asks for
    // none.
    EXPECT_EQ(duenyo.redistribuciones, std::vector<bool>{true});
}

// Runs the real tactic in place of the scripted owner, to check that Init itself fetches the
// village's record.
TEST_F(TorresPuebloTest, AManagedVillageHasItsTowerSitesFromInitSoItsFirstTickDoesNotGiveUp) {
    Guarnicion();
    TDatosIAPueblo* registro = prueba::RegistroIAVacio(&mundo, pueblo);
    ASSERT_NE(registro, nullptr);
    // The sites must be in the map's record before Init and the first step, since a decision taken
    // without any sites ends the tower work.
    registro->puntos[PUNTOS_TORRES].assign(std::begin(kSitios), std::end(kSitios));
    CTacticaGestionPueblo2 tactica;
    ASSERT_EQ(tactica.Init(&mundo, roma, cerebro, pueblo->DarHandle(), -1), 0);
    // The same pointer and not just equal contents: the tactic works on the map's own record.
    EXPECT_EQ(tactica.DarDatosPueblo(), registro);
    tactica.AddTropa(Tropa(roma, "VELITE", 30.0f, 26.0f, 8)->DarHandle(), nullptr);
    ASSERT_TRUE(tactica.Start());
    // No wait before the first tower: a village without its record would stop for good here.
    Pasos(&tactica, 1);
    EXPECT_NE(tactica.DarTorres().DarEstado(), TORRES_SIN_SITIOS);
    tactica.End();
}

TEST_F(TorresPuebloTest, TheTowerFieldsSaveAndLoadBackByteForByte) {
    TorreEnSitio(0);
    CTropa* arqueros = Tropa(roma, "SAGITARIO", 22.0f, 26.0f, 8);
    duenyo.grupo = Grupo({arqueros});
    torres.PonerEstado(TORRES_CONSTRUIDAS);
    torres.PonerCuenta(17);
    torres.GuarnecerTorres(duenyo);
    ASSERT_EQ(torres.DarDefensores().DarNumElementos(), 1);
    const prueba::TBytesArchivo bytes = Guardar(&torres);
    // Seven fields of 4 bytes: the state, the two request values, the number of defenders, the one
    // defender's handle, the timer and the countdown. Each further defender adds 4.
    EXPECT_EQ(bytes.size(), 7u * 4u);
    CTorresPueblo leidas;
    ASSERT_EQ(Cargar(&leidas, bytes), 0);
    // A load only reads the fields; whether the state fits the village is asked afterwards, with
    // the record at hand.
    EXPECT_EQ(leidas.ComprobarCarga(&duenyo.datos), 0);
    EXPECT_EQ(leidas.DarEstado(), TORRES_CONSTRUIDAS);
    EXPECT_EQ(leidas.DarCuenta(), 17);
    EXPECT_EQ(leidas.DarTemporizador(), kTicksPeticionDefensores);
    EXPECT_TRUE(leidas.EsDefensor(arqueros->DarHandle()));
    // Saving the loaded object again and comparing bytes also covers the fields that have no check
    // of their own above.
    EXPECT_EQ(Guardar(&leidas), bytes);
}

TEST_F(TorresPuebloTest, DamagedLoadsAndStatesTheVillageRecordCannotHoldFail) {
    torres.PonerEstado(TORRES_CONSTRUYENDO);
    const prueba::TBytesArchivo bytes = Guardar(&torres);
    // Every shorter length is tried, from the empty file to one byte missing, so a cut inside any
    // field must be noticed.
    for (size_t corte = 0; corte < bytes.size(); corte++) {
        CTorresPueblo leidas;
        prueba::TBytesArchivo cortado(bytes.begin(), bytes.begin() + corte);
        EXPECT_NE(Cargar(&leidas, cortado), 0) << corte;
    }
    // A defenders count far beyond the bytes left.
    prueba::TBytesArchivo enorme = bytes;
    // The count follows the state and the two request values, 3 x 4 = 12 bytes in. Low byte first,
    // it becomes 0x0FFFFFFF: large but positive, so a check for negative counts alone would let it
    // through.
    enorme[12] = 0xFF;
    enorme[13] = 0xFF;
    enorme[14] = 0xFF;
    enorme[15] = 0x0F;
    CTorresPueblo leidas;
    EXPECT_NE(Cargar(&leidas, enorme), 0);

    struct Caso {
        int32_t estado;
        bool conSitios;
        int resultado;
    };
    // Building and built need sites, so they fail without them; deciding and no sites pass either
    // way here. 4 and -1 lie outside the known states and fail even with sites.
    const Caso casos[] = {
        {TORRES_DECIDIENDO, false, 0}, {TORRES_CONSTRUYENDO, false, 1},
        {TORRES_CONSTRUIDAS, false, 1}, {TORRES_SIN_SITIOS, false, 0},
        {TORRES_CONSTRUIDAS, true, 0},  {4, true, 1},
        {-1, true, 1},
    };
    TDatosIAPueblo sinSitios;
    for (const Caso& caso : casos) {
        torres.PonerEstado(caso.estado);
        // The load succeeds even for 4 and -1: the range is judged by ComprobarCarga and not while
        // reading. The same object is loaded again each time, so a load must replace what the last
        // one left.
        ASSERT_EQ(Cargar(&leidas, Guardar(&torres)), 0);
        EXPECT_EQ(leidas.ComprobarCarga(caso.conSitios ? &duenyo.datos : &sinSitios),
                  caso.resultado)
            << caso.estado << caso.conSitios;
        EXPECT_EQ(leidas.ComprobarCarga(nullptr), leidas.ComprobarCarga(&sinSitios))
            << "no record is a record without sites";
    }
}
