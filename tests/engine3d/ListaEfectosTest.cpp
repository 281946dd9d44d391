/*
 * Exercises the effect list together with its manager on a recording render device. The manager
 * hands out effects from pools of fixed size and names them by handle; an effect is then
 * configured and registered with the list, which steps it in Actualizar, blends it in Interpolar
 * and draws it in DibujarPasada. The order matters: a pass draws only what has been blended since
 * it was last drawn, and a queued release takes effect over later updates. Plain entities that
 * write to a shared log make drawing order and deletion visible.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine3d/effects/EfectoHumoChimenea.h"
#include "engine3d/effects/GestorEfectos.h"
#include "engine3d/effects/ListaEfectos.h"
#include "engine3d/effects/Turbulencia.h"
#include "engine3d/scenery/EstadisticaRender.h"
#include "base/AleatorioProceso.h"
#include "orders/Aleatorio.h"
#include "render/AleatorioPresentacion.h"
#include "render/draw/PantallaPrueba.h"
#include "world/GeneradorParticulas.h"

namespace {

// A graphic entity that notes its steps and draws into a shared log.
class CEntidadAnotada : public CEntidadGrafica {
public:
    CEntidadAnotada(std::vector<std::string>* nuevoDiario, std::string nuevoNombre, float clave)
        : diario(nuevoDiario), nombre(std::move(nuevoNombre)), claveOrden(clave) {}
    // The log entry is how the tests see that the list has deleted an entity, so the log must
    // still exist at that moment.
    ~CEntidadAnotada() override { diario->push_back("borrada " + nombre); }

    // Setting the flag is what lets the entity take part in the next pass; without it
    // DibujarPasada leaves the entity out.
    void Interpolar(void*, float) override { interpolada = true; }
    void Dibujar(CRenderContext*) override { diario->push_back(nombre); }
    // Keeps each clock value received, so a test can check both the number of steps and the time
    // between them.
    void Actualizar(uint32_t tiempoMs) override { relojes.push_back(tiempoMs); }
    float DarClaveOrden() override { return claveOrden; }
    // Inside the default view.
    void DarCaja(TVector3* minimo, TVector3* maximo) override {
        *minimo = CrearVector3(-1, -1, 9);
        *maximo = CrearVector3(1, 1, 11);
    }

    std::vector<uint32_t> relojes;

private:
    std::vector<std::string>* diario;
    std::string nombre;
    float claveOrden;
};

class ListaEfectosTest : public ::testing::Test {
protected:
    // The recording has to be running before the list is given the device. The fixed seed makes
    // the random numbers used for presentation the same in each run.
    void SetUp() override {
        ASSERT_EQ(pantalla.IniciarGrabacion(), 0);
        PonerSemillaAleatorioPresentacion(11);
        ASSERT_EQ(lista.Init(nullptr, nullptr, pantalla.DarRenderDevice(), nullptr), 0);
    }
    void TearDown() override { lista.End(); }

    // Asks the list each time instead of keeping the pointer, because a second Init brings a new
    // manager.
    CGestorEfectos& Gestor() { return *lista.DarGestor(); }
    CRenderContext* Vista() { return &pantalla.contexto; }

    // A fire launched, set up and registered; its handle.
    THandleEfecto LanzarFuego(uint32_t prioridad, CRenderContext* vista = nullptr) {
        THandleEfecto handle;
        CEfecto* efecto = Gestor().LanzarEfecto(EFECTO_FUEGO, &handle, &kDentro, vista, prioridad);
        // With no effect to be had, the steps below are skipped and the returned handle has id 0,
        // which callers use as the sign of a refused launch.
        if (efecto) {
            EXPECT_EQ(efecto->Configurar(&lista, nullptr, nullptr), 0);
            efecto->Registrar();
            efecto->PonerPosicion(kDentro);
        }
        return handle;
    }

    static constexpr TVector3 kDentro{0.0f, 0.0f, 10.0f};
    // Outlives the list, which deletes its entities at its end.
    std::vector<std::string> diario;
    prueba::CPantallaPrueba pantalla;
    CListaEfectos lista;
};

// Ten fires of priority 50 use up the pool of 10. A further launch succeeds only by taking a fire
// from its owner, which needs both a view and a greater priority: 50 with a view and 99 without
// one both fail, while 60 with a view succeeds.
TEST_F(ListaEfectosTest, ASpentFirePoolTakesOverOnlyForAHigherPriorityInView) {
    ASSERT_NE(Vista()->TestEsfera(kDentro, 2.0f), kVisibleFuera);
    std::vector<THandleEfecto> fuegos;
    for (int i = 0; i < 10; i++) {
        fuegos.push_back(LanzarFuego(50));
        ASSERT_NE(fuegos.back().id, 0) << i;
    }
    EXPECT_EQ(Gestor().ContarEnUso(EFECTO_FUEGO), 10);
    // All seen since their launch: an equal priority gets none, nor does a launch without view.
    EXPECT_EQ(LanzarFuego(50, Vista()).id, 0);
    EXPECT_EQ(LanzarFuego(99, nullptr).id, 0);

    (void)lista.EncolarLiberacion(&fuegos[0], 0);
    // The release queued just above still names the first fire, and that is the one taken over.
    // Its old handle stops resolving although the effect object lives on under the new handle.
    const THandleEfecto nuevo = LanzarFuego(60, Vista());
    ASSERT_NE(nuevo.id, 0);
    EXPECT_EQ(Gestor().BuscarEfecto(&fuegos[0]), nullptr);
    CEfecto* relevado = Gestor().BuscarEfecto(&nuevo);
    ASSERT_NE(relevado, nullptr);
    // The old handle's release is dropped and leaves the new owner's fire alone.
    lista.Actualizar();
    lista.Actualizar();
    EXPECT_EQ(lista.DarNumLiberacionesPendientes(), 0);
    EXPECT_TRUE(relevado->IsActivo());
    EXPECT_FALSE(relevado->IsParando());
    EXPECT_EQ(Gestor().BuscarEfecto(&nuevo), relevado);
    // A takeover reuses a place in the pool, so the count stays at 10.
    EXPECT_EQ(Gestor().ContarEnUso(EFECTO_FUEGO), 10);
}

TEST_F(ListaEfectosTest, ChimneySmokeWithASpentPoolGivesNoneEvenOffScreen) {
    for (int i = 0; i < 10; i++) {
        THandleEfecto handle;
        CEfecto* humo = Gestor().LanzarEfecto(EFECTO_HUMO_CHIMENEA, &handle, &kDentro, Vista(), 1);
        ASSERT_NE(humo, nullptr);
        // Marking the smoke as out of view does not make it available: even priority 99 against 1
        // gets nothing, because this type is not taken over the way fire is.
        humo->PonerVista(false);
    }
    THandleEfecto handle;
    EXPECT_EQ(Gestor().LanzarEfecto(EFECTO_HUMO_CHIMENEA, &handle, &kDentro, Vista(), 99),
              nullptr);
}

// The wait is counted in updates. With 0 the first update stops the effect; with 3 it runs on
// through three updates and the fourth stops it. The handle still resolves after the stop and is
// freed one update later.
TEST_F(ListaEfectosTest, AQueuedReleaseStopsThenFreesTheEffect) {
    for (int32_t espera : {0, 3}) {
        SCOPED_TRACE(espera);
        THandleEfecto handle;
        CEfecto* humo = Gestor().LanzarEfecto(EFECTO_HUMO_IMPACTO, &handle, &kDentro, nullptr, 0);
        ASSERT_NE(humo, nullptr);
        ASSERT_EQ(humo->Configurar(&lista, nullptr, nullptr), 0);
        humo->Registrar();
        (void)lista.EncolarLiberacion(&handle, espera);
        for (int32_t i = 0; i < espera; i++) {
            lista.Actualizar();
            EXPECT_FALSE(humo->IsParando());
        }
        lista.Actualizar();
        EXPECT_TRUE(humo->IsParando() || !humo->IsActivo());
        EXPECT_NE(Gestor().BuscarEfecto(&handle), nullptr);
        // Empty, it ended in that update; the next one frees it.
        EXPECT_FALSE(humo->IsActivo());
        lista.Actualizar();
        EXPECT_EQ(Gestor().BuscarEfecto(&handle), nullptr);
        // The pointer can still be asked after the release because the effect goes back to its
        // pool and is not deleted.
        EXPECT_FALSE(lista.IsRegistrado(humo->DarIdRegistro()));
        EXPECT_EQ(Gestor().ContarEnUso(EFECTO_HUMO_IMPACTO), 0);
    }
}

// Two kinds of number are at work here. Registration ids start at 0 and begin again when the list
// is initialised; handle ids start at 1 and are not used again after a release within the same
// manager.
TEST_F(ListaEfectosTest, TheClockCountsUpdatesAndIdsStartAfreshOnlyInTheList) {
    auto* entidad = new CEntidadAnotada(&diario, "a", 0.0f);
    (void)entidad->Init(&lista);
    entidad->Registrar();
    EXPECT_EQ(entidad->DarIdRegistro(), 0);
    for (int i = 0; i < 3; i++) {
        lista.Actualizar();
    }
    // The first update passes 0 and each later one 66 ms more, so three updates give 0, 66 and
    // 132.
    EXPECT_EQ(entidad->relojes, (std::vector<uint32_t>{0, 66, 132}));

    const THandleEfecto primero = LanzarFuego(1);
    EXPECT_EQ(primero.id, 1);
    // Registering the same entity again adds a second entry under the next id. It is taken out at
    // once, so the entity is left with its first entry when the list starts over.
    EXPECT_EQ(lista.Registrar(entidad), 2);  // 1 went to the fire
    lista.Desregistrar(2);

    // The list deletes its own entities when it ends; pooled effects stay with the manager.
    ASSERT_EQ(lista.Init(nullptr, nullptr, pantalla.DarRenderDevice(), nullptr), 0);
    // Exactly one entry: the entity was deleted once, and by the Init above, not at the end of the
    // test.
    EXPECT_EQ(diario, (std::vector<std::string>{"borrada a"}));
    auto* otra = new CEntidadAnotada(&diario, "b", 0.0f);
    (void)otra->Init(&lista);
    otra->Registrar();
    EXPECT_EQ(otra->DarIdRegistro(), 0);
    // A new manager, but its ids go on from 1 and grow with every launch.
    const THandleEfecto a = LanzarFuego(1), b = LanzarFuego(1);
    EXPECT_EQ(a.id, 1);
    EXPECT_EQ(b.id, 2);
    Gestor().Liberar(&a);
    // The id 1 freed just before does not come back. An old handle therefore cannot come to mean a
    // newer effect.
    EXPECT_EQ(LanzarFuego(1).id, 3);
}

// The keys 0, 1, 0, 2 for p, q, r, s give s, q, p, r: greatest first, with p before r because it
// was registered earlier.
TEST_F(ListaEfectosTest, PassesDrawGreaterKeysFirstAndEqualKeysInRegistrationOrder) {
    for (const auto& [nombre, clave] :
         std::vector<std::pair<std::string, float>>{{"p", 0}, {"q", 1}, {"r", 0}, {"s", 2}}) {
        auto* entidad = new CEntidadAnotada(&diario, nombre, clave);
        (void)entidad->Init(&lista);
        entidad->Registrar();
    }
    auto* otraPasada = new CEntidadAnotada(&diario, "t", 5);
    (void)otraPasada->Init(&lista);
    // Its key of 5 is the greatest of all, yet it must not show up in pass 0, since keys are
    // compared only within a pass.
    otraPasada->PonerPasada(1);
    otraPasada->Registrar();
    // Only entities blended since the last pass take part.
    lista.DibujarPasada(Vista(), 0);
    EXPECT_TRUE(diario.empty());
    lista.Interpolar(nullptr, 0.5f);
    lista.DibujarPasada(Vista(), 0);
    EXPECT_EQ(diario, (std::vector<std::string>{"s", "q", "p", "r"}));
    diario.clear();
    lista.DibujarPasada(Vista(), 1);
    // The second call adds nothing to the log, because drawing t used up its blend. Drawing pass 0
    // before had not.
    lista.DibujarPasada(Vista(), 1);
    EXPECT_EQ(diario, (std::vector<std::string>{"t"}));
}

TEST_F(ListaEfectosTest, HandedOverEntitiesGoOnceTheyHaveFinished) {
    auto* entidad = new CEntidadAnotada(&diario, "e", 0.0f);
    (void)entidad->Init(&lista);
    entidad->Registrar();
    // Handing over asks the entity to stop but does not delete it. The list waits until the entity
    // reports its end and deletes it in the following update, after which the pointer must not be
    // used.
    lista.EntregarEntidad(entidad);
    EXPECT_TRUE(entidad->IsParando());
    lista.Actualizar();
    EXPECT_TRUE(diario.empty());
    entidad->Terminar();
    lista.Actualizar();
    EXPECT_EQ(diario, (std::vector<std::string>{"borrada e"}));
    EXPECT_EQ(lista.DarNumRegistradas(), 0);
}

// The generator's type chooses the effect, its position places it and its scale becomes the
// intensity. The call returns 0 and gives the effect's id, through which the list can later
// recolour or free it.
TEST_F(ListaEfectosTest, AMissionChimneyPlaysRegisteredInTheWindAndItsFireToo) {
    CTurbulencia viento;
    (void)viento.Init(15);
    TGeneradorParticulas chimenea;
    chimenea.posicion = CrearVector3(4, 2, 6);
    chimenea.escala = 0.5f;
    int32_t id = -1;
    ASSERT_EQ(lista.LanzarGeneradorParticulas(chimenea, &viento, &id), 0);
    ASSERT_GT(id, 0);
    THandleEfecto handle;
    CEfecto* humo = Gestor().BuscarPorId(id, &handle);
    ASSERT_NE(humo, nullptr);
    EXPECT_EQ(handle.tipo, EFECTO_HUMO_CHIMENEA);
    EXPECT_TRUE(lista.IsRegistrado(humo->DarIdRegistro()));
    EXPECT_TRUE(humo->IsActivo());
    EXPECT_EQ(humo->DarTurbulencia(), &viento);
    EXPECT_FLOAT_EQ(humo->DarPosicion().z, 6.0f);
    EXPECT_FLOAT_EQ(humo->DarIntensidad(), 0.5f);
    lista.PonerColorEfecto(id, 0xFF102030);
    // The top byte of 0xFF102030 is dropped; only the red, green and blue parts are kept.
    EXPECT_EQ(humo->DarColor(), 0x102030u);
    lista.LiberarEfecto(id);
    // Unlike a queued release, this one is complete on return: no update is needed before the id
    // stops resolving and the registration is gone.
    EXPECT_EQ(Gestor().BuscarPorId(id), nullptr);
    EXPECT_FALSE(lista.IsRegistrado(humo->DarIdRegistro()));
    lista.PonerColorEfecto(id, 0);  // names none now: nothing happens

    // A fire generator plays fire with black smoke, switched on, placed and scaled.
    TGeneradorParticulas fuego;
    fuego.tipo = GENERADOR_FUEGO;
    fuego.posicion = CrearVector3(7, 1, 3);
    fuego.escala = 0.75f;
    ASSERT_EQ(lista.LanzarGeneradorParticulas(fuego, &viento, &id), 0);
    CEfecto* llamas = Gestor().BuscarPorId(id, &handle);
    ASSERT_NE(llamas, nullptr);
    EXPECT_EQ(handle.tipo, EFECTO_FUEGO_CON_HUMO_NEGRO);
    EXPECT_TRUE(lista.IsRegistrado(llamas->DarIdRegistro()));
    EXPECT_TRUE(llamas->IsActivo());
    EXPECT_FLOAT_EQ(llamas->DarPosicion().x, 7.0f);
    EXPECT_FLOAT_EQ(llamas->DarIntensidad(), 0.75f);
    // A generator of no kind gives none.
    TGeneradorParticulas ninguno;
    ninguno.tipo = 7;
    EXPECT_EQ(lista.LanzarGeneradorParticulas(ninguno, &viento, &id), -1);
    // The variable still held the fire's id, so this also shows that a failed launch overwrites it
    // with -1.
    EXPECT_EQ(id, -1);
}

// A chimney whose generator gives a value, any but -1, smokes dark.
TEST_F(ListaEfectosTest, AMissionChimneySmokesDarkWhenItsGeneratorGivesAValue) {
    struct TCaso {
        int32_t valor;
        bool oscuro;
    };
    // Zero counts as a given value and so makes dark smoke; only -1 means that none was given.
    for (const TCaso& caso : {TCaso{-1, false}, TCaso{0, true}, TCaso{3, true}}) {
        TGeneradorParticulas chimenea;
        chimenea.valor = caso.valor;
        int32_t id = -1;
        ASSERT_EQ(lista.LanzarGeneradorParticulas(chimenea, nullptr, &id), 0);
        // The cast gives null both when the id names nothing and when the effect is of another
        // type, so the check below covers both.
        const auto* humo = dynamic_cast<const CEfectoHumoChimenea*>(Gestor().BuscarPorId(id));
        ASSERT_NE(humo, nullptr);
        EXPECT_EQ(humo->EsOscuro(), caso.oscuro) << "value " << caso.valor;
        lista.LiberarEfecto(id);
    }
}

// Runs one effect of each type through 300 updates and draws, then checks that neither the game's
// generator nor the process's was used. Drawing even one number from them for presentation would
// shift what their other users get next.
TEST_F(ListaEfectosTest, StepsAndFramesOfEveryEffectLeaveTheGamesGeneratorsAlone) {
    PonerSemillaAleatorio(4242);
    PonerSemillaAleatorioProceso(77);
    // The first number after seed 77 is noted and the seed set again. If no effect draws from this
    // generator, the next number asked for at the end is the same one.
    const int32_t procesoSinEfectos = AleatorioProceso();
    PonerSemillaAleatorioProceso(77);
    CTurbulencia viento;
    (void)viento.Init(15);
    std::vector<CEfecto*> efectos;
    for (int32_t tipo = 0; tipo < kNumTiposEfecto; tipo++) {
        THandleEfecto handle;
        CEfecto* efecto = Gestor().LanzarEfecto(tipo, &handle, &kDentro, nullptr, 0);
        ASSERT_NE(efecto, nullptr) << tipo;
        ASSERT_EQ(efecto->Configurar(&lista, &viento, nullptr), 0);
        efecto->Registrar();
        efecto->Colocar(kDentro);
        efectos.push_back(efecto);
    }
    for (int tick = 0; tick < 300; tick++) {
        viento.Actualizar();
        for (CEfecto* efecto : efectos) {
            // x climbs from 0 to 2.9 in steps of 0.1 and jumps back every 30 ticks, so the effects
            // see both steady movement and sudden leaps.
            efecto->PonerPosicion(kDentro.x + 0.1f * float(tick % 30), kDentro.y, kDentro.z);
            // Bursts come at ticks 0, 50, 100, 150, 200 and 250.
            if (tick % 50 == 0) {
                efecto->Estallar();
            }
        }
        lista.Actualizar();
        lista.Interpolar(nullptr, 0.5f);
        for (int32_t pasada : {2, 0, 1}) {
            lista.DibujarPasada(Vista(), pasada);
        }
    }
    EXPECT_EQ(DarSemillaAleatorio(), 4242u);
    EXPECT_EQ(AleatorioProceso(), procesoSinEfectos);
    // Without recorded draws the two checks above would prove little, as the effects might have
    // done nothing.
    EXPECT_FALSE(prueba::Dibujos().empty());
}

TEST_F(ListaEfectosTest, TypesAreNamedButTheAuraAndTheCountersCoverAll) {
    const char* nombres[] = {"Fuego", "HumoChimenea", "HumoFlecha", "HumoImpacto", "HumoNegro",
                             "OndaAgua", "PiezasRotas", "FuegoConHumoNegro",
                             "HumoImpactoConPiezas", "HumoDestruccionConPiezas",
                             "HumoDestruccion", "HumoRastro", "FuegoConHumoNegroPuerta", "Magia",
                             "FuegoPradera", "HumoPradera", "FuegoConHumoPradera"};
    for (int32_t tipo = 0; tipo < 17; tipo++) {
        EXPECT_STREQ(NombreTipoEfecto(tipo), nombres[tipo]);
    }
    // Type 17 exists and has a pool, but the name lookup gives null for it just as it does for -1
    // and 18, which are out of range. The counters further down still label it "Aura".
    EXPECT_EQ(NombreTipoEfecto(17), nullptr);
    EXPECT_EQ(NombreTipoEfecto(-1), nullptr);
    EXPECT_EQ(NombreTipoEfecto(18), nullptr);
    const int32_t pools[] = {10, 10, 400, 10, 10, 400, 10, 10, 20, 20, 10, 80, 4, 10, 1, 1, 20, 10};
    for (int32_t tipo = 0; tipo < kNumTiposEfecto; tipo++) {
        EXPECT_EQ(Gestor().DarTamPool(tipo), pools[tipo]) << tipo;
    }
    Gestor().DibujarContadores(Vista());

    // Checks the layout as the lines arrive: line n must be at y = 100 + 10 * n, with n taken from
    // the number already stored.
    struct CLineas : ISalidaEstadistica {
        void Texto(int32_t x, int32_t y, uint32_t color, const std::string& texto) override {
            EXPECT_EQ(x, 10);
            EXPECT_EQ(y, 100 + 10 * int32_t(lineas.size()));
            lineas.push_back(texto);
            colores.push_back(color);
        }
        void Linea(float, float, float, float, uint32_t) override {}
        std::vector<std::string> lineas;
        std::vector<uint32_t> colores;
    } salida;
    THandleEfecto handle;
    (void)Gestor().LanzarEfecto(EFECTO_FUEGO, &handle, &kDentro, nullptr, 0);
    Gestor().DibujarContadores(salida);
    ASSERT_EQ(salida.lineas.size(), 18u);
    EXPECT_EQ(salida.lineas[0], "Fuego: 1 de 10");
    EXPECT_EQ(salida.colores[0], 0xFFFFFFFFu);
    EXPECT_EQ(salida.lineas[17], "Aura: 0 de 10");
    // A spent pool shows in red.
    for (int i = 0; i < 4; i++) {
        (void)Gestor().LanzarEfecto(EFECTO_FUEGO_CON_HUMO_NEGRO_PUERTA, &handle, &kDentro, nullptr, 0);
    }
    // Both lists must be emptied before drawing again, or the expected y would go on from 280
    // instead of starting at 100.
    salida.lineas.clear();
    salida.colores.clear();
    Gestor().DibujarContadores(salida);
    // Index 12 is the type whose pool holds 4, so the four launches above use it up and bring the
    // MAX ending as well as the colour change.
    EXPECT_EQ(salida.lineas[12], "FuegoConHumoNegroPuerta: 4 de 4. MAX!!!");
    EXPECT_EQ(salida.colores[12], 0xFFFF0000u);
}

}  // namespace
