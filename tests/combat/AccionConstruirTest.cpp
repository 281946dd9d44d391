// The construction action: its start and the scaffold it may join, the builders it keeps, the
// walk through its six steps to the scaffold and the work, the builders' places and headings, the
// boost's payments, the way out, and its save.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Texto.h"
#include "combat/actions/AccionConstruir.h"
#include "combat/actions/FabricaAcciones.h"
#include "defs/DefEstructura.h"
#include "defs/DefHabilidad.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "map/Obstaculo.h"
#include "movement/Movimiento.h"
#include "structures/Andamio.h"
#include "structures/TrabajoConstruccion.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/combat/MundoComportamientos.h"
#include "troops/CerebroTropa.h"
#include "world/NombresInternos.h"

namespace {

// Headings are compared exactly, so this short literal matters: pi rounded to the nearest float is
// a different value.
constexpr float kPi = 3.141592f;

// "TORRE": a tower of 600 hit points, 30 builder points, 2 wide; "ARIETE": a machine whose
// standard formation takes 6 soldiers. The soldiers build, one builder point each.
class AccionConstruirTest : public MundoComportamientos {
protected:
    void SetUp() override {
        MundoComportamientos::SetUp();
        Estructura(kDefinicionAndamio, "ANDAMIO", 1);
        torre = Estructura("TORRE", "TORRE_DEFENSA", 600);
        torre->anchoRodeo = 2.0f;
        // A reach of 1.5 each way makes the site round (15.5, 15.5) span 14 to 17, the edges on
        // which the heading test places its builders.
        torre->anchoRodeoX = torre->anchoRodeoY = 1.5f;
        // This replaces the 30 that Estructura sets. At one point a soldier, twelve soldiers fill
        // the tower, which the joining and capacity tests depend on.
        torre->maxConstruir = 12;
        soldado->flags |= FLAG_PUEDE_CONSTRUIR;
        soldado->pcu = 1;
        soldado->udsConstruccion = 15.0f;
        soldado->radioVision = 12;
        ariete = CDefinicionesTropaPrueba::Unidad("ARIETE", "ARIETE", 2, "CUADRO");
        ariete->maxConstruir = 30;
        // The formation is a fixture member because the unit definition keeps a plain pointer to
        // it.
        dotacion.minimoUnidades = 6;
        ariete->formacionEstandar = &dotacion;
    }
    void TearDown() override {
        // The actions refer to troops of the world, so they are destroyed before the base fixture
        // is torn down.
        acciones.clear();
        MundoComportamientos::TearDown();
    }

    static TDefEstructura* Estructura(const char* nombre, const char* tipo, int32_t vida) {
        auto* definicion = CrearDefinicion<TDefEstructura>();
        // The defaults go in first, since applying them later could overwrite the values set
        // below. The check is an EXPECT because gtest's ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_EQ(definicion->PonerValoresPorDefecto(), 0);
        CopiarTextoCortado(definicion->nombre, sizeof definicion->nombre, nombre);
        definicion->tipo = InternarNombre(tipo);
        definicion->vida = vida;
        definicion->factorConstruccion = 100.0f;
        definicion->maxConstruir = 30;
        DarListaDefEstructuras()->Anyadir(definicion);
        return definicion;
    }
    CTropa* Constructores(int soldados, float x = 10.0f, float z = 10.0f,
                          CCivilizacion* de = nullptr) {
        // With no civilization given the troop belongs to roma, the side most tests build for.
        CTropa* tropa = mundo.CrearTropa(de ? de : roma, 0.0f, CrearVector3(x, 0.0f, z),
                                         soldados, "SOLDADO", "CUADRO", false);
        EXPECT_NE(tropa, nullptr);
        return tropa;
    }
    // A scaffold of the tower at the point, for the civilization, on the map.
    CAndamio* Andamio(float x, float z, CCivilizacion* de = nullptr) {
        // The scaffold is initialised before the map takes it, and the test does not delete it
        // afterwards.
        auto* andamio = new CAndamio;
        EXPECT_EQ(andamio->Init(CrearVector3(x, 0.0f, z), 0.0f, "TORRE", "Torre", &mundo,
                                de ? de : roma, kObjetivoEstructura),
                  0);
        EXPECT_GE(mundo.DarMapa().AnyadirAndamio(andamio), 0);
        return andamio;
    }
    // A started action on the troop, owned by the test (not by the troop's controller).
    CAccionConstruir* Construir(CTropa* tropa, const TVector2D& punto, int32_t idAndamio = -1,
                                int32_t idEstructura = -1, const char* nombre = "TORRE",
                                bool maquina = false, int* resultado = nullptr) {
        // The vector holds pointers, so an action returned earlier stays where it is when later
        // ones make the vector grow.
        acciones.push_back(std::make_unique<CAccionConstruir>());
        // Iniciar takes the structure's handle before the scaffold's, the reverse of this helper's
        // parameters. Both are int32_t, so a swap would compile without complaint.
        const int r = acciones.back()->Iniciar(tropa, nombre, "Torre", punto, 0.0f, maquina,
                                               idEstructura, idAndamio);
        // A caller that passes resultado expects a possible refusal and judges the code itself;
        // for the others anything but 0 fails the test.
        if (resultado) {
            *resultado = r;
        } else {
            EXPECT_EQ(r, 0);
        }
        return acciones.back().get();
    }
    // The action runs as the troop's current one.
    CAccionConstruir* ConstruirComoAccion(CTropa* tropa, const TVector2D& punto) {
        auto* accion = new CAccionConstruir;
        EXPECT_EQ(accion->Iniciar(tropa, "TORRE", "Torre", punto, 0.0f, false, -1, -1), 0);
        // The action is handed to the controller once it has started. Tests of the boost need
        // this, because the work adjustment is asked of the troop and finds the boost through its
        // current action.
        tropa->DarControl().PonerAccion(accion);
        return accion;
    }
    // Ticks the action until the step or the limit; whether it finished.
    static bool Avanzar(CAccionConstruir* accion, int ticks) {
        // It returns at the update that finishes, so a finished action is not updated again; false
        // means the ticks ran out first.
        for (int i = 0; i < ticks; i++) {
            if (accion->Actualizar()) {
                return true;
            }
        }
        return false;
    }
    static bool AvanzarHastaPaso(CAccionConstruir* accion, int32_t paso, int limite = 200) {
        // The step is checked before each update, so an action already there is not advanced.
        // Finishing early or reaching the limit gives false.
        for (int i = 0; i < limite && accion->DarPaso() != paso; i++) {
            if (accion->Actualizar()) {
                return false;
            }
        }
        return accion->DarPaso() == paso;
    }
    // Every builder stands where the scaffold sent it, as its walk there ends.
    static void LlevarAPuestos(CTropa* tropa, const CAndamio* andamio) {
        for (CIteradorLista<CUnidad*> it(&tropa->DarUnidades()); !it.Terminado(); it.Siguiente()) {
            CUnidad* unidad = it.DarElemento();
            TVector2D puesto;
            andamio->DarPosicion(unidad, &puesto, nullptr);
            // The walk is stopped before the soldier is placed, or its movement could carry it off
            // the spot again.
            if (CMovimiento* movimiento = unidad->DarMovimientoBase()) {
                movimiento->Parar();
            }
            unidad->PonerPosicion3D(CrearVector3(puesto.x, 0.0f, puesto.z));
        }
    }
    // From the start to the work: the troop stands at its access point and the builders walk.
    CAndamio* LlegarAConstruir(CTropa* tropa, CAccionConstruir* accion) {
        // The walk to the access point is skipped by stopping the troop and placing it there,
        // which keeps the tests independent of path length.
        tropa->DarControl().Parar();
        tropa->PonerPosicion(CrearVector3(accion->DarPuntoAcceso().x, 0.0f,
                                          accion->DarPuntoAcceso().z),
                             false, -1, false);
        EXPECT_TRUE(AvanzarHastaPaso(accion, PASO_BUSCAR_POSICIONES));
        // The scaffold may have been put up by the action itself, so it is found through the
        // handle the action holds. Callers check for null before using it.
        CAndamio* andamio = static_cast<CAndamio*>(
            mundo.DarTablaEntes().BuscarHandle(accion->DarIdAndamio()));
        EXPECT_NE(andamio, nullptr);
        // Each walk ends nearer the place the scaffold gives from where the soldier stands.
        for (int paso = 0; andamio && paso < 4 && accion->DarPaso() != PASO_CONSTRUCCION;
             paso++) {
            // The update comes first so that the action can assign places and notice arrivals; the
            // soldiers are then moved to wherever the scaffold now wants them. Four rounds are the
            // limit.
            accion->Actualizar();
            LlevarAPuestos(tropa, andamio);
        }
        EXPECT_EQ(accion->DarPaso(), PASO_CONSTRUCCION);
        return andamio;
    }
    // State and substate are both set, so that nothing of an earlier movement remains when the
    // action asks whether the troop is quiet.
    static void Aquietar(CTropa* tropa) {
        tropa->DarControl().PonerEstado(ESTADO_QUIETO);
        tropa->DarControl().PonerSubestado(SUBESTADO_QUIETO);
    }
    TDefHabilidad* Habilidad() {
        auto* habilidad = CrearDefinicion<TDefHabilidad>();
        habilidad->nombre = InternarNombre("CONSTRUCCION");
        // The definition is registered while still bare; the boost fixture fills in its values
        // afterwards through the returned pointer.
        EXPECT_EQ(RegistrarDefHabilidad(habilidad), 0);
        return habilidad;
    }

    TDefEstructura* torre = nullptr;
    TDefUnidad* ariete = nullptr;
    CDefFormacion dotacion;
    // Holds the actions made by Construir, which no troop controller knows about.
    std::vector<std::unique_ptr<CAccionConstruir>> acciones;
};

// Besides the six steps, 6 and -1 test the values just past either end.
TEST_F(AccionConstruirTest, EachStepHasItsNameAndAnyOtherReadsUnknown) {
    const struct {
        int32_t paso;
        const char* nombre;
    } casos[] = {{0, "PASO_INICIO"},         {1, "PASO_ACERCAMIENTO"},
                 {2, "PASO_BUSCAR_POSICIONES"}, {3, "PASO_PONER_ANDAMIO"},
                 {4, "PASO_CONSTRUCCION"},   {5, "PASO_SALIR"},
                 {6, "Unknown"},             {-1, "Unknown"}};
    for (const auto& c : casos) {
        EXPECT_STREQ(CAccionConstruir::NombrePaso(c.paso), c.nombre) << c.paso;
    }
}

TEST_F(AccionConstruirTest, TheFactoryMakesTheConstructionAction) {
    std::unique_ptr<CAccion> accion(CrearAccion(ACCION_CONSTRUIR));
    ASSERT_NE(accion, nullptr);
    // The literal pins the number behind ACCION_CONSTRUIR, so renumbering the enumeration fails
    // here.
    EXPECT_EQ(accion->DarTipo(), 19);
}

}  // namespace

namespace {

TEST_F(AccionConstruirTest, TheStartAimsAtTheCellCentreAndSendsTheTroopWithoutEngaging) {
    CTropa* tropa = Constructores(6);
    CAccionConstruir* accion = Construir(tropa, CrearVector2D(15.2f, 17.9f));
    // The building point goes to the centre of its cell, 15.2 to 15.5 and 17.9 to 17.5, while the
    // access point below keeps the raw 15.2.
    EXPECT_EQ(accion->DarPunto().x, 15.5f);
    EXPECT_EQ(accion->DarPunto().z, 17.5f);
    EXPECT_EQ(accion->DarPuntoAcceso().x, 15.2f) << "a tower is built from its point";
    EXPECT_EQ(accion->DarOrientacionSalida(), kPi) << "no related structure";
    EXPECT_EQ(accion->DarPaso(), PASO_INICIO);
    EXPECT_EQ(accion->DarDefEstructura(), torre);
    EXPECT_NE(tropa->DarCerebro()->DarFlags() & CEREBRO_SIN_ENFRENTAMIENTO, 0u);
    EXPECT_EQ(tropa->DarControl().DarEstado(), ESTADO_MOVER);
}

}  // namespace

namespace {

// Result 1 is a refusal and leaves the action uninitialised. With another troop at work, 90 hit
// points are refused and 89 accepted; 150 are accepted when nobody builds. In the last row the hit
// points are low enough, but twelve soldiers have used up the 12 places.
TEST_F(AccionConstruirTest, AScaffoldAnotherTroopBuildsCanBeJoinedOnlyBelowNinetyHitPoints) {
    const struct {
        int32_t vida;
        bool otraConstruye;
        int llenan;  // soldiers of the other troop
        int resultado;
    } casos[] = {{90, true, 4, 1}, {89, true, 4, 0}, {150, false, 0, 0}, {10, true, 12, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.vida) + " " + std::to_string(c.llenan));
        CAndamio* andamio = Andamio(15.5f, 15.5f);
        andamio->PonerVida(c.vida);
        if (c.otraConstruye) {
            andamio->AnyadirConstructor(Constructores(c.llenan, 20.0f, 20.0f));
        }
        int resultado = -1;
        // The name is empty because the action has to take the definition from the scaffold whose
        // handle it is given.
        CAccionConstruir* accion = Construir(Constructores(4), andamio->DarPosicion2D(),
                                             andamio->DarHandle(), -1, "", false, &resultado);
        EXPECT_EQ(resultado, c.resultado);
        EXPECT_EQ(accion->EstaInicializada(), c.resultado == 0);
        if (c.resultado == 0) {
            EXPECT_EQ(accion->DarDefEstructura(), torre) << "the scaffold names what it builds";
            EXPECT_EQ(accion->DarIdAndamio(), andamio->DarHandle());
        }
    }
}

// The crew is 6, so five soldiers are enough and four leave at the first update. Four may stay if
// the scaffold's builder troop has 6 soldiers, but not if it has 5, since the count must exceed
// five.
TEST_F(AccionConstruirTest, AMachineOfSixNeedsFiveOrdinarySoldiersUnlessTheScaffoldHasMoreThanFive) {
    const struct {
        int soldados;
        int constructores;  // soldiers of the scaffold's builder troop
        bool sale;
    } casos[] = {{5, 0, false}, {4, 0, true}, {4, 6, false}, {4, 5, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.soldados) + " " + std::to_string(c.constructores));
        auto* andamio = new CAndamio;
        // With kObjetivoMaquina the name refers to a unit definition, which is why the action
        // reports ariete and not a structure.
        ASSERT_EQ(andamio->Init(CrearVector3(15.5f, 0.0f, 15.5f), 0.0f, "ARIETE", "Ariete",
                                &mundo, roma, kObjetivoMaquina),
                  0);
        ASSERT_GE(mundo.DarMapa().AnyadirAndamio(andamio), 0);
        if (c.constructores > 0) {
            andamio->AnyadirConstructor(Constructores(c.constructores, 20.0f, 20.0f));
        }
        CTropa* tropa = Constructores(c.soldados);
        CAccionConstruir* accion =
            Construir(tropa, andamio->DarPosicion2D(), andamio->DarHandle(), -1, "", true);
        EXPECT_EQ(accion->DarDefUnidad(), ariete);
        EXPECT_EQ(accion->Actualizar(), c.sale);
    }
}

TEST_F(AccionConstruirTest, TheStartMoveIsRepeatedEveryElevenTicksOnlyWhileTheTroopIsQuiet) {
    CTropa* tropa = Constructores(4);
    CAccionConstruir* accion = Construir(tropa, CrearVector2D(25.0f, 25.0f));
    const int32_t alEmpezar = tropa->DarControl().DarNumOrdenes();
    std::vector<int> ordenes;
    for (int tick = 0; tick < 24; tick++) {
        // Quieting the troop before every update keeps it eligible for a new order, so the ticks
        // recorded show the action's own interval.
        Aquietar(tropa);
        const int32_t antes = tropa->DarControl().DarNumOrdenes();
        ASSERT_FALSE(accion->Actualizar());
        if (tropa->DarControl().DarNumOrdenes() > antes) {
            ordenes.push_back(tick);
        }
    }
    // Ticks count from 0, so the repeats fall on the 12th and 23rd updates, and 24 updates are
    // enough to see both.
    EXPECT_EQ(ordenes, (std::vector<int>{11, 22}));
    EXPECT_GT(alEmpezar, 0);
    // A busy troop is left alone.
    ASSERT_FALSE(Avanzar(accion, 10));
    tropa->DarControl().PonerEstado(ESTADO_MOVER);
    const int32_t antes = tropa->DarControl().DarNumOrdenes();
    // Twelve updates are longer than the interval of eleven, so a repeat would be due among them
    // if the busy state did not hold it back.
    ASSERT_FALSE(Avanzar(accion, 12));
    EXPECT_EQ(tropa->DarControl().DarNumOrdenes(), antes);
    EXPECT_EQ(accion->DarPaso(), PASO_INICIO);
}

}  // namespace

namespace {

TEST_F(AccionConstruirTest, TheTroopPutsUpTheScaffoldAndItsBuildersWorkFacingIt) {
    CTropa* tropa = Constructores(6);
    // Selecting the troop matters for the panel check: the refresh count is noted before the work
    // and must have grown after it.
    tropa->PonerSeleccionada(true);
    CAccionConstruir* accion = ConstruirComoAccion(tropa, CrearVector2D(15.0f, 15.0f));
    const int refrescos = modo.interfaz.refrescos;
    CAndamio* andamio = LlegarAConstruir(tropa, accion);
    ASSERT_NE(andamio, nullptr);
    EXPECT_EQ(andamio->DarObjetivoEstructura(), torre);
    EXPECT_EQ(andamio->DarCivilizacion(), roma);
    // The scaffold's name is the one given to Iniciar with "_AND" added, not the definition's
    // "TORRE".
    EXPECT_STREQ(andamio->DarNombreEstructura(), "Torre_AND");
    EXPECT_EQ(andamio->DarPosicion2D().x, 15.5f);
    EXPECT_EQ(andamio->DarTropaConstructora(), tropa);
    // The link runs both ways: the scaffold knows its builder troop and the troop holds the
    // scaffold's handle.
    EXPECT_EQ(tropa->DarIdConstruccion(), andamio->DarHandle());
    EXPECT_GT(modo.interfaz.refrescos, refrescos) << "the selected troop's panels";
    const CObstaculo* obstaculo = mundo.BuscarObstaculo(andamio->DarIdObstaculo());
    ASSERT_NE(obstaculo, nullptr) << "troops walk round the site";
    EXPECT_EQ(obstaculo->duenyo, andamio->DarHandle());
    EXPECT_EQ(tropa->ContarUnidadesConstruyendo(), 6);
    for (CIteradorLista<CUnidad*> it(&tropa->DarUnidades()); !it.Terminado(); it.Siguiente()) {
        EXPECT_NE(it.DarElemento()->DarFlags() & FLAG_UNIDAD_EN_PUESTO, 0u);
    }
    // The work goes on until the scaffold is done.
    EXPECT_FALSE(Avanzar(accion, 5));
    EXPECT_EQ(accion->DarPaso(), PASO_CONSTRUCCION);
}

TEST_F(AccionConstruirTest, AScaffoldDestroyedUnderTheBuildersEndsTheWorkAndTheTroopWalksOut) {
    CTropa* tropa = Constructores(4);
    CAccionConstruir* accion = ConstruirComoAccion(tropa, CrearVector2D(15.0f, 15.0f));
    CAndamio* andamio = LlegarAConstruir(tropa, accion);
    ASSERT_NE(andamio, nullptr);
    // The damage far exceeds the tower's 600 hit points, and the hit points must stop at 0 rather
    // than go negative.
    andamio->RecibirDanyo(10000, 0, {});
    ASSERT_EQ(andamio->DarVida(), 0);
    // The update that notices the loss only changes the step; the troop still has to wait before
    // it leaves.
    ASSERT_FALSE(accion->Actualizar());
    EXPECT_EQ(accion->DarPaso(), PASO_SALIR);
    // The exit tick is the counter's value before that same update advanced it, hence the
    // difference of one.
    EXPECT_EQ(accion->DarTickSalida(), accion->DarTicks() - 1);
    int ticks = 0;
    // Only updates that did not finish are counted, so 30 of them put the finishing one at 31. The
    // limit of 100 keeps a stuck action from looping for ever.
    while (!accion->Actualizar() && ticks < 100) {
        ticks++;
    }
    EXPECT_EQ(ticks + 1, 31) << "the tick that leaves is the 31st";
    // With no related structure the troop walks out towards -x, its depth + 2.3 beyond.
    const TOrdenTropa& salida = tropa->DarControl().DarUltimaOrden();
    EXPECT_EQ(salida.codigo, OT_MOVER);
    EXPECT_FLOAT_EQ(salida.x, 15.5f - (tropa->DarFondoFormacion() + 2.3f));
    EXPECT_FLOAT_EQ(salida.z, 15.5f);
    // Leaving also undoes what the work changed on the troop: its construction handle goes back to
    // -1 and it is in formation again.
    EXPECT_EQ(tropa->DarIdConstruccion(), -1);
    EXPECT_NE(tropa->DarFlags() & FLAG_TROPA_EN_FORMACION, 0u);
}

// The first scaffold is about 5.5 from the building point and within the sight of 6, so it is
// queued. The second is just as near but belongs to galia, and the third, about 12 away, is out of
// sight.
TEST_F(AccionConstruirTest, AfterTheWorkTheTroopQueuesTheNextUnfinishedScaffoldItSees) {
    const struct {
        float x;                // the other scaffold
        CCivilizacion** de;
        bool encola;
    } casos[] = {{20.5f, &roma, true}, {20.5f, &galia, false}, {27.0f, &roma, false}};
    // The fixture's sight of 12 would reach across rows 8 apart, so it is cut to 6 before any
    // troop is created.
    soldado->radioVision = 6;
    float z = 5.0f;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.x);
        // Each case on a row of its own, out of sight of the others.
        z += 8.0f;
        CTropa* tropa = Constructores(4, 10.0f, z);
        CAccionConstruir* accion = ConstruirComoAccion(tropa, CrearVector2D(15.0f, z));
        CAndamio* andamio = LlegarAConstruir(tropa, accion);
        ASSERT_NE(andamio, nullptr);
        // z is a whole number here, so z + 0.5 puts this scaffold on the same row of cell centres
        // as the troop's own.
        CAndamio* otro = Andamio(c.x, z + 0.5f, *c.de);
        andamio->RecibirDanyo(10000, 0, {});
        // One update notices the loss and 31 more lead out, 32 in all, so 40 leave some margin.
        ASSERT_TRUE(Avanzar(accion, 40));
        // The order is expected in the queue and not as the current one; a null pointer means that
        // nothing was queued.
        const TOrdenTropa* orden = tropa->DarControl().DarPrimeraOrden();
        ASSERT_EQ(orden != nullptr, c.encola);
        if (orden) {
            EXPECT_EQ(orden->codigo, OT_CONSTRUIR);
            // The order carries the scaffold's handle, so the troop joins that site instead of
            // starting another at its point.
            EXPECT_EQ(orden->valor, otro->DarHandle());
            EXPECT_EQ(orden->tipoAccion, ACCION_CONSTRUIR);
            EXPECT_EQ(orden->extra, -1.0f);
        }
    }
}

}  // namespace

namespace {

// The boost: work up by half, 10% of a soldier's hit points every 16 ticks, 2 mana a tick, and
// a stop at 20 mana.
class ImpulsoConstruccionTest : public AccionConstruirTest {
protected:
    void SetUp() override {
        AccionConstruirTest::SetUp();
        habilidad = Habilidad();
        habilidad->incrementoConstruccion.valor = 50.0f;
        habilidad->incrementoConstruccion.absoluto = true;
        // These two are shares of a soldier's hit points. With the 100 set below, a payment is 10
        // while the troop has mana and 20 when it has none.
        habilidad->gastoVidaConMana.valor = 10.0f;
        habilidad->gastoVidaSinMana.valor = 20.0f;
        habilidad->gastoManaContinuoUnidad.valor = 2.0f;
        habilidad->gastoManaContinuoUnidad.absoluto = true;
        habilidad->paradaAutomatica.valor = 20.0f;
        habilidad->paradaAutomatica.absoluto = true;
        soldado->vida = 100;
        // The soldier's definition must list the ability, as the boost takes its figures from
        // there; this is done before any troop is created.
        ASSERT_EQ(soldado->habilidades.Insertar(habilidad->nombre, -1), 0);
    }

    TDefHabilidad* habilidad = nullptr;
};

TEST_F(ImpulsoConstruccionTest, TheBoostRaisesTheWorkTheScaffoldAsksOfTheTroopByItsPercentage) {
    CTropa* tropa = Constructores(4);
    CAccionConstruir* accion = ConstruirComoAccion(tropa, CrearVector2D(15.0f, 15.0f));
    // The value counts as a percentage however it was written.
    for (bool absoluto : {true, false}) {
        habilidad->incrementoConstruccion.absoluto = absoluto;
        // The request goes through the same interface the scaffold uses. With 50 per cent, 10
        // units of work become 15, and they go back to 10 when the boost is off.
        EXPECT_EQ(DarTrabajoConstruccion()->AjustarTrabajo(tropa, 10.0f), 10.0f) << "boost off";
        accion->PonerConstruccionRapida(true);
        EXPECT_EQ(DarTrabajoConstruccion()->AjustarTrabajo(tropa, 10.0f), 15.0f);
        accion->PonerConstruccionRapida(false);
    }
    // Once the controller has dropped the action, the accion pointer must not be used again.
    tropa->DarControl().BorrarAccion();
    EXPECT_EQ(tropa->AjustarPorConstruccion(10.0f), 10.0f) << "no construction running";
}

TEST_F(ImpulsoConstruccionTest, TheBoostCostsHitPointsEverySixteenTicksAndManaEveryTickUntilItStops) {
    CTropa* tropa = Constructores(4);
    CAccionConstruir* accion = ConstruirComoAccion(tropa, CrearVector2D(15.0f, 15.0f));
    ASSERT_NE(LlegarAConstruir(tropa, accion), nullptr);
    tropa->PonerMana(80);
    // The casualties flag is cleared first, so finding it set at the end shows that the payments
    // raised it.
    tropa->PonerFlags(tropa->DarFlags() & ~FLAG_TROPA_CON_BAJAS);
    accion->PonerConstruccionRapida(true);
    std::vector<int> pagos;
    std::vector<int32_t> mana;
    for (int tick = 0; tick < 40 && accion->DarConstruccionRapida(); tick++) {
        const int32_t vida = tropa->DarVida();
        ASSERT_FALSE(accion->Actualizar());
        if (tropa->DarVida() < vida) {
            EXPECT_EQ(vida - tropa->DarVida(), 10) << "10% of 100";
            pagos.push_back(tick);
        }
        mana.push_back(tropa->DarMana());
    }
    // A payment falls on the very first tick and another 16 later. The next would be due at tick
    // 32, but the boost has stopped by then.
    EXPECT_EQ(pagos, (std::vector<int>{0, 16}));
    EXPECT_NE(tropa->DarFlags() & FLAG_TROPA_CON_BAJAS, 0u);
    // From 80 mana at 2 a tick, 30 ticks bring it down to 20. Reaching the limit is enough to
    // stop, so the last entry is exactly 20.
    ASSERT_EQ(mana.size(), 30u) << "stopped once the mana was no longer above 20";
    EXPECT_EQ(mana.front(), 78);
    EXPECT_EQ(mana.back(), 20);
    // The action keeps the payer as a handle, so the soldier is looked up in the entity table.
    CEnte* pagador = mundo.DarTablaEntes().BuscarHandle(accion->DarIdSoldadoEsfuerzo());
    EXPECT_EQ(pagador, tropa->DarUnidad(0)) << "the first working soldier pays";
}

TEST_F(ImpulsoConstruccionTest, FreeManaSpendsNoneAndTheTroopWithoutManaPaysMoreHitPoints) {
    modo.depuracion = DEPURACION_ACTIVA | 0x100000;
    CTropa* tropa = Constructores(4);
    CAccionConstruir* accion = ConstruirComoAccion(tropa, CrearVector2D(15.0f, 15.0f));
    ASSERT_NE(LlegarAConstruir(tropa, accion), nullptr);
    tropa->PonerMana(0);
    accion->PonerConstruccionRapida(true);
    const int32_t vida = tropa->DarVida();
    ASSERT_FALSE(accion->Actualizar());
    // With no mana the higher share applies, 20 of 100. The payment is made before the boost is
    // switched off in the same update, so one charge goes through.
    EXPECT_EQ(vida - tropa->DarVida(), 20);
    EXPECT_EQ(tropa->DarMana(), 0);
    EXPECT_FALSE(accion->DarConstruccionRapida()) << "no mana above the stop";
}

TEST_F(AccionConstruirTest, EachBuilderFacesTheScaffoldFromItsSide) {
    CTropa* tropa = Constructores(4);
    CAccionConstruir* accion = ConstruirComoAccion(tropa, CrearVector2D(15.0f, 15.0f));
    // The troop is placed on its access point so that the step before the places is over without a
    // walk.
    tropa->PonerPosicion(CrearVector3(15.0f, 0.0f, 15.0f), false, -1, false);
    ASSERT_TRUE(AvanzarHastaPaso(accion, PASO_BUSCAR_POSICIONES));
    // The square site of the tower spans 14 to 17 on both axes round (15.5, 15.5).
    const struct {
        // Heading 0 looks along +x and a quarter turn along +z. Two of the points lie off the
        // middle of their side: from (14, 15) the line to the centre would not be exactly 0, so
        // the expected heading comes from the side and not from the centre.
        TVector2D punto;
        float orientacion;
    } casos[] = {{{17.0f, 15.5f}, 3.141592f},
                 {{14.0f, 15.0f}, 0.0f},
                 {{15.0f, 17.0f}, 4.712388f},
                 {{16.0f, 14.0f}, 1.570796f}};
    for (int i = 0; i < 4; i++) {
        CUnidad* unidad = tropa->DarUnidad(i);
        // With every walk stopped, a single update finds the builders arrived, turns them and
        // begins the work.
        unidad->DarMovimientoBase()->Parar();
        unidad->PonerPosicion3D(CrearVector3(casos[i].punto.x, 0.0f, casos[i].punto.z));
    }
    ASSERT_FALSE(accion->Actualizar());
    EXPECT_EQ(accion->DarPaso(), PASO_CONSTRUCCION);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(tropa->DarUnidad(i)->DarAngulo(), casos[i].orientacion) << i;
    }
}

TEST_F(AccionConstruirTest, OnlyTheSoldiersTheScaffoldHasRoomForStayTheOthersStepAside) {
    CAndamio* andamio = Andamio(15.5f, 15.5f);
    andamio->AnyadirConstructor(Constructores(6, 20.0f, 20.0f));
    CTropa* tropa = Constructores(8);
    CAccionConstruir* accion = Construir(tropa, andamio->DarPosicion2D(), andamio->DarHandle());
    // The flag is set by hand on a soldier that will step aside, to show that stepping aside
    // clears it.
    tropa->DarUnidad(0)->PonerFlags(tropa->DarUnidad(0)->DarFlags() | FLAG_UNIDAD_CON_ACCION);
    // Called directly, without running the steps, so that nothing else changes who is set aside.
    accion->AjustarConstructores(andamio);
    // 12 points less 6 used: the first two of eight step aside.
    ASSERT_EQ(tropa->DarUnidadesApartadas().DarNumElementos(), 2);
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(tropa->EstaApartada(tropa->DarUnidad(i)), i < 2) << i;
    }
    EXPECT_EQ(tropa->DarUnidad(0)->DarFlags() & FLAG_UNIDAD_CON_ACCION, 0u);
}

// One idle troop stands 1 from the access point and the other 4, on either side of the limit of 3.
TEST_F(AccionConstruirTest, TroopsIdleOnTheAccessPointArePushedAwayButBuildersStay) {
    CTropa* otra = Constructores(4, 16.0f, 15.0f);
    CTropa* lejana = Constructores(4, 19.0f, 15.0f);
    CTropa* tropa = Constructores(4);
    CAccionConstruir* accion = ConstruirComoAccion(tropa, CrearVector2D(15.0f, 15.0f));
    tropa->PonerPosicion(CrearVector3(15.0f, 0.0f, 15.0f), false, -1, false);
    for (CTropa* t : {otra, lejana}) {
        // Both are made idle, so the distance is what separates the one that is pushed from the
        // one that is not.
        Aquietar(t);
    }
    const int32_t lejanaAntes = lejana->DarControl().DarNumOrdenes();
    ASSERT_TRUE(AvanzarHastaPaso(accion, PASO_ACERCAMIENTO));
    const TOrdenTropa& orden = otra->DarControl().DarUltimaOrden();
    EXPECT_EQ(orden.codigo, OT_MOVER);
    // The push goes along +x from the access point, by the pushed troop's own formation width plus
    // 2.
    EXPECT_FLOAT_EQ(orden.x, 15.0f + otra->DarAnchoFormacion() + 2.0f);
    EXPECT_FLOAT_EQ(orden.z, 15.0f);
    EXPECT_EQ(lejana->DarControl().DarNumOrdenes(), lejanaAntes) << "3 or more away";
}

}  // namespace

namespace {

TEST_F(AccionConstruirTest, ASavedConstructionLoadsBackAndSavesTheSameBytes) {
    CTropa* tropa = Constructores(4);
    CAccionConstruir* accion = ConstruirComoAccion(tropa, CrearVector2D(15.0f, 15.0f));
    ASSERT_NE(LlegarAConstruir(tropa, accion), nullptr);
    // The boost is switched on so that the save holds a value other than the default, and losing
    // it on load would show.
    accion->PonerConstruccionRapida(true);
    CContextoSerializacion contexto;
    // Loading needs the world in the context to turn the saved troop back into the live one, which
    // the test then compares by pointer.
    contexto.PonerMundo(&mundo);
    auto pasar = [&](CAccion* objeto, bool escribir) {
        return prueba::Pasar(ruta, escribir, [&](CArchivo* archivo) {
            return objeto->Serializar(archivo, &contexto);
        });
    };
    ASSERT_EQ(pasar(accion, true), 0);
    const prueba::TBytesArchivo guardado = prueba::Leer(ruta);
    // The empty action comes from the factory, and its contents then come entirely from the file.
    std::unique_ptr<CAccion> cargada(CrearAccion(ACCION_CONSTRUIR));
    ASSERT_EQ(pasar(cargada.get(), false), 0);
    auto* leida = static_cast<CAccionConstruir*>(cargada.get());
    EXPECT_EQ(leida->DarTropa(), tropa);
    EXPECT_EQ(leida->DarPaso(), PASO_CONSTRUCCION);
    EXPECT_EQ(leida->DarIdAndamio(), accion->DarIdAndamio());
    EXPECT_EQ(leida->DarDefEstructura(), torre);
    EXPECT_EQ(leida->DarDefUnidad(), nullptr);
    EXPECT_STREQ(leida->DarNombreAndamio(), "Torre");
    EXPECT_TRUE(leida->DarConstruccionRapida());
    EXPECT_EQ(leida->DarPuntoAcceso().x, accion->DarPuntoAcceso().x);
    ASSERT_EQ(pasar(leida, true), 0);
    EXPECT_EQ(prueba::Leer(ruta), guardado);

    // A save naming a structure the definitions no longer hold fails to load.
    prueba::Escribir(ruta, guardado);
    // Renaming the definition leaves the saved "TORRE" without a match, so the load has to fail
    // while everything else in the file is intact.
    CopiarTextoCortado(torre->nombre, sizeof torre->nombre, "OTRA");
    {
        // The inner block destroys the failed action before the troop is checked, so the check
        // covers its destructor as well.
        CAccionConstruir otra;
        EXPECT_EQ(pasar(&otra, false), 1);
    }
    EXPECT_EQ(tropa->DarIdConstruccion(), accion->DarIdAndamio())
        << "the half-read action undid nothing on the troop";
    // The definition is shared through the global list, so its name is put back.
    CopiarTextoCortado(torre->nombre, sizeof torre->nombre, "TORRE");
}

}  // namespace

namespace {

// A standing tower of the map at the point, owned by the map.
CEstructura* TorreEnPie(CMundo* mundo, float x, float z, float angulo) {
    auto* estructura = new CEstructura;
    EXPECT_EQ(estructura->Init(CrearVector3(x, 0.0f, z), angulo, "TORRE", "Pueblo", mundo, false),
              0);
    EXPECT_GE(mundo->DarMapa().AnyadirEstructuraPropia(estructura), 0);
    // Full hit points by default; the test of obstructing structures lowers them for one case.
    estructura->PonerVida(600);
    return estructura;
}

TEST_F(AccionConstruirTest, TheGarrisonOfARelatedStructureTakesItsHeadingAndLinksTheScaffold) {
    CEstructura* pueblo = TorreEnPie(&mundo, 15.5f, 25.5f, 1.0f);
    CTropa* tropa = Constructores(4);
    // Built by hand because ConstruirComoAccion passes no related structure, while Construir would
    // not make it the troop's current action.
    auto* accion = new CAccionConstruir;
    ASSERT_EQ(accion->Iniciar(tropa, "TORRE", "Torre", CrearVector2D(15.0f, 15.0f), 0.0f, false,
                              pueblo->DarHandle(), -1),
              0);
    tropa->DarControl().PonerAccion(accion);
    // The way out points from the related structure to the site: the z difference is -10 and the x
    // difference 0, a quarter turn towards -z.
    EXPECT_FLOAT_EQ(accion->DarOrientacionSalida(), std::atan2(15.5f - 25.5f, 0.0f));
    CAndamio* andamio = LlegarAConstruir(tropa, accion);
    ASSERT_NE(andamio, nullptr);
    // The heading passed to Iniciar was 0, so 1 can only have come from the related structure.
    EXPECT_EQ(andamio->DarAngulo(), 1.0f);
    EXPECT_EQ(andamio->DarEstructuraAsociada(), pueblo);
    // The link is checked from both ends, since the structure stores the scaffold's handle and the
    // scaffold gives back the structure.
    EXPECT_EQ(pueblo->DarIdEnlazada(), andamio->DarHandle());
}

// The tower at 1.5 blocks the site while it has hit points, but not with 0; at 2.5 it is too far
// away to matter.
TEST_F(AccionConstruirTest, AStandingStructureOnTheBuildingPlaceSendsTheTroopAwayBeforeTheWork) {
    const struct {
        float dx;  // of the tower from the building point
        int32_t vida;
        bool sale;
    } casos[] = {{1.5f, 600, true}, {1.5f, 0, false}, {2.5f, 600, false}};
    float z = -9.5f;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.dx) + " " + std::to_string(c.vida));
        // Each case on a row of its own, more than 10 from the others.
        z += 11.0f;
        TorreEnPie(&mundo, 5.5f + c.dx, z, 0.0f)->PonerVida(c.vida);
        // The point (5, z - 0.5) moves to the cell centre (5.5, z), so dx is the exact distance
        // from the tower to the building point.
        CAccionConstruir* accion =
            Construir(Constructores(4, 2.0f, z), CrearVector2D(5.0f, z - 0.5f));
        // Squared 2.25 against 2 + 2; 6.25 is out of it.
        EXPECT_FALSE(Avanzar(accion, 11)) << "danger is looked for after 10 ticks";
        // The twelfth update is the first that looks for danger, so this one alone decides whether
        // the troop leaves.
        EXPECT_EQ(accion->Actualizar(), c.sale);
    }
}

}  // namespace
