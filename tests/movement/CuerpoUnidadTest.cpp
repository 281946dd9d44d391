// The soldier body: its clock, the requests and their waits, the variants, the water ring, the
// carried familiar, the corpse, the factory, its save, and the same game with or without a
// renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/Archivo.h"
#include "combat/ComportamientoUnidad.h"
#include "defs/DefUnidad.h"
#include "defs/DefVisual.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "movement/CuerpoDepuracionTropa.h"
#include "movement/MovimientoUnidad.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "movement/bodies/FabricaCuerpos.h"
#include "orders/Aleatorio.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/movement/ModeloPrueba.h"
#include "tests/movement/ServiciosCuerpoPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

constexpr int kLado = 20;
constexpr int kTick = CCuerpo::kDuracionTick;

// A body with the shapes the bodies by kind build their gestures from: a requested stroke, and a
// death that is followed to its last frame.
class CCuerpoGestos : public CCuerpoUnidad {
public:
    void Golpear() override { PedirGesto(ESTADO_CUERPO_ATACAR); }
    void MorirCayendo() override {
        PrepararEstado(ESTADO_CUERPO_MORIR);
        EsperarFinAnimacion();
        estado = ESTADO_CUERPO_MORIR;
        IniciarPatron(TPatronAnimacion::unaVez, ANIM_MORIR);
    }
    bool ComprobarFinEspera() override {
        if (!CCuerpoUnidad::ComprobarFinEspera()) {
            return false;
        }
        estado = estadoPendiente;
        estadoPendiente = ESTADO_CUERPO_NINGUNO;
        IniciarPatron(TPatronAnimacion::golpe, ANIM_ATAQUE_1);
        return true;
    }
    bool ComprobarFinAnimacion() override {
        if (!CCuerpoUnidad::ComprobarFinAnimacion()) {
            return false;
        }
        if (estado == ESTADO_CUERPO_MORIR) {
            DejarCadaver();
        } else if (estado == ESTADO_CUERPO_ATACAR) {
            estado = ESTADO_CUERPO_NINGUNO;
            PonerReposo();
        }
        return true;
    }
};

// A body by kind made of nothing but the shared rules, wired as the bodies by kind wire them.
class CCuerpoReglas : public CCuerpoUnidad {
public:
    explicit CCuerpoReglas(int32_t tipoCuerpo) : CCuerpoUnidad(tipoCuerpo) {}
    void PonerReposo() override {
        if (!RefusaCicloDesenfundando(ESTADO_CUERPO_REPOSO)) {
            CCuerpoUnidad::PonerReposo();
        }
    }
    void PonerAndar() override {
        bool pendiente = false;
        if (RefusaCicloDesenfundando(ESTADO_CUERPO_ANDAR) || AndarEscalando() ||
            !EmpezarCiclo(ESTADO_CUERPO_ANDAR, &pendiente)) {
            return;
        }
        IniciarAndarGirando();
        AcabarCiclo(ESTADO_CUERPO_ANDAR, pendiente);
    }
    void Desenfundar() override { PedirTrasCiclo(ESTADO_CUERPO_DESENFUNDAR); }
    void Enfundar() override { PedirTrasCiclo(ESTADO_CUERPO_ENFUNDAR); }
    void Disparar() override { PedirGesto(ESTADO_CUERPO_ATACAR); }
    void Cargar() override { PedirGesto(ESTADO_CUERPO_CARGAR); }
    void Descargar() override { PedirGesto(ESTADO_CUERPO_DESCARGAR); }
    void Ocultarse() override { PedirGesto(ESTADO_CUERPO_OCULTARSE); }
    void Descubrirse() override { PedirGesto(ESTADO_CUERPO_DESCUBRIRSE); }
    void DarMediaVuelta() override { MediaVueltaEnSitio(); }
    void Frenar(bool conEspera) override { FrenarComun(conEspera); }
    void Morir() override { MorirMaquina(); }
    bool ComprobarFinEspera() override {
        if (!CCuerpoUnidad::ComprobarFinEspera()) {
            return false;
        }
        if (!AtacarCuerpoACuerpo() && !IniciarOcultacion() && !IniciarFrenado()) {
            estado = estadoPendiente;
            estadoPendiente = ESTADO_CUERPO_NINGUNO;
            IniciarPatron(TPatronAnimacion::unaVez, ANIM_DISPARAR);
        }
        return true;
    }
    bool ComprobarFinAnimacion() override {
        if (!CCuerpoUnidad::ComprobarFinAnimacion()) {
            return false;
        }
        (void)(SeguirEscalando() || IniciarDesenfundado() || TerminarEnfundado() ||
               TerminarDesenfundado(ANIM_ANDAR, ANIM_REPOSO) || TerminarDisparo() ||
               TerminarOcultacion() || TerminarFrenado() || TerminarMuerte());
        return true;
    }
    void Bloquear() { flags |= FLAG_CUERPO_BLOQUEADO; }
};

class CuerpoUnidadTest : public ::testing::Test {
protected:
    void SetUp() override {
        PonerSemillaAleatorio(77);
        ASSERT_EQ(ReiniciarDefiniciones(), 0);
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, kLado, kLado), 0);
        definicion = Definicion("SOLDADO", "soldado");
        Definicion("PAJARO", "soldado");
        Definicion("FANTASMA", "nadie");
        prueba::AnyadirModelo("soldado", {{"REPOSO", 990},
                                          {"REPOSO_E", 660},
                                          {"REPOSO_E2", 330},
                                          {"ANDAR", 660},
                                          {"ATAQUE_1", 594},
                                          {"MORIR", 924}});
        prueba::AnyadirModelo("reglas", {{"REPOSO", 990},
                                         {"ANDAR", 660},
                                         {"REPOSO_DESENFUNDANDO", 396},
                                         {"ANDAR_DESENFUNDANDO", 396},
                                         {"DISPARAR", 330},
                                         {"TUMBAR", 462},
                                         {"SUBIR_ESCALA", 660},
                                         {"GIRO_180_IZQ", 330},
                                         {"ANDAR_GIRO_IZQ", 660},
                                         {"FRENAR_CORRER_2", 264},
                                         {"DESTRUIR", 528}},
                              {{"entero", 1}, {"ruina", 1}});
        auto* civilizacion = new CCivilizacion;
        civilizacion->PonerIndice(0);
        ASSERT_TRUE(mundo.AnyadirCivilizacion(civilizacion));
        tropa = new CTropa;
        ASSERT_EQ(tropa->Init(&mundo), 0);
        ASSERT_EQ(tropa->CrearSubobjetos(), 0);
        ASSERT_TRUE(civilizacion->AnyadirTropa(tropa));
    }
    void TearDown() override {
        cuerpos.clear();
        reglas.clear();
        mundo.Descargar();
        LiberarDefiniciones();
        std::remove(ruta.c_str());
    }

    static TDefUnidad* Definicion(const char* tipo, const char* motor) {
        auto* nueva = CrearDefinicion<TDefUnidad>();
        std::strcpy(nueva->tipo, tipo);
        std::strcpy(nueva->motor, motor);
        nueva->base = InternarNombre("SIN_CLASE");
        nueva->vida = 10;
        nueva->idSombra = 3;
        nueva->repososE = 0;
        DarListaDefUnidades()->Anyadir(nueva);
        return nueva;
    }
    CUnidad* Soldado(const char* tipo = "SOLDADO", float x = 5.5f, float z = 5.5f) {
        auto* unidad = new CUnidad;
        EXPECT_EQ(unidad->Init(tipo, CrearVector3(x, 0.0f, z), 0.0f, &mundo), 0);
        EXPECT_TRUE(tropa->AnyadirUnidad(unidad));
        unidad->PonerVisible(true);
        return unidad;
    }
    // A gesture body of its own for the soldier, in the visual world (null headless).
    CCuerpoGestos* Cuerpo(CUnidad* unidad, IEscenarioVisual* escenario = nullptr,
                          bool llevado = false) {
        cuerpos.push_back(std::make_unique<CCuerpoGestos>());
        CCuerpoGestos* cuerpo = cuerpos.back().get();
        EXPECT_EQ(cuerpo->Init(unidad->DarDefUnidad()->motor, unidad, unidad->DarPosicion3D(),
                               0.0f, escenario, llevado),
                  0);
        return cuerpo;
    }
    // A body of the shared rules of that type number for a new soldier of the rules model.
    CCuerpoReglas* CuerpoReglas(int32_t tipoCuerpo, const char* motor = "reglas") {
        if (!BuscarDefUnidad("REGLAS")) {
            Definicion("REGLAS", "reglas")->flags |= FLAG_PREPARA_ARMA;
        }
        CUnidad* unidad = Soldado("REGLAS");
        reglas.push_back(std::make_unique<CCuerpoReglas>(tipoCuerpo));
        CCuerpoReglas* cuerpo = reglas.back().get();
        EXPECT_EQ(cuerpo->Init(motor, unidad, unidad->DarPosicion3D(), 0.0f, &registro, false), 0);
        return cuerpo;
    }
    // Ticks until the body's state is that one, or -1 after 200.
    static int Hasta(CCuerpoUnidad* cuerpo, int32_t estado) {
        for (int ticks = 1; ticks <= 200; ticks++) {
            cuerpo->Actualizar();
            if (cuerpo->DarEstado() == estado) {
                return ticks;
            }
        }
        return -1;
    }
    void PonerTerreno(int x, int z, uint32_t terreno) {
        TCasillaLogica casilla;
        casilla.palabra[0] = PonerTipoTerreno(0, terreno);
        mundo.DarMapa().PonerCasilla(z, x, casilla);
    }
    int Pasar(CCuerpoUnidad* cuerpo, CUnidad* unidad, bool escribir) {
        return prueba::Pasar(ruta, escribir, [&](CArchivo* archivo) {
            CContextoSerializacion contexto;
            contexto.PonerUnidad(unidad);
            contexto.PonerEscenarioVisual(mundo.DarEscenarioVisual());
            return cuerpo->Serializar(archivo, &contexto);
        });
    }

    // Declared first: the soldiers' bodies let their graphic objects go in it.
    prueba::CEscenarioRegistro registro;
    CMundo mundo;
    CTropa* tropa = nullptr;
    TDefUnidad* definicion = nullptr;
    std::vector<std::unique_ptr<CCuerpoGestos>> cuerpos;
    std::vector<std::unique_ptr<CCuerpoReglas>> reglas;
    std::string ruta = prueba::RutaTemporal("cuerpo_unidad", "cuerpo.sav");
};

// --- the draws of Init ---

TEST_F(CuerpoUnidadTest, InitDrawsTheVariantFirstThenTheVariantTimer) {
    CUnidad* unidad = Soldado();
    auto* visual = CrearDefinicion<TDefVisual>();
    std::strcpy(visual->nombre, "tres");
    ASSERT_EQ(visual->normal.Init(0, 4), 0);
    for (int i = 0; i < 3; i++) {
        auto* geometria = CrearDefinicion<TGeometriaVisual>();
        std::strcpy(geometria->objeto, "soldado");
        ASSERT_EQ(visual->normal.Insertar(geometria, -1), 0);
    }
    DarListaDefVisuales()->Anyadir(visual);
    struct Caso {
        const char* motor;
        bool variante;
    };
    for (const Caso& c : {Caso{"soldado", false}, Caso{"tres", true}}) {
        PonerSemillaAleatorio(99);
        const int32_t variante = c.variante ? std::min(AleatorioEntero(3), 2) : 0;
        const int32_t temporizador = AleatorioEntero(kTicksVariante);
        const uint32_t despues = DarSemillaAleatorio();
        PonerSemillaAleatorio(99);
        CCuerpoGestos cuerpo;
        ASSERT_EQ(cuerpo.Init(c.motor, unidad, unidad->DarPosicion3D(), 0.0f, nullptr, false), 0);
        EXPECT_EQ(cuerpo.DarVariante(), variante) << c.motor;
        EXPECT_EQ(cuerpo.DarTemporizadorVariante(), temporizador) << c.motor;
        EXPECT_EQ(DarSemillaAleatorio(), despues) << c.motor;
    }
}

// --- the clock ---

TEST_F(CuerpoUnidadTest, TheClockGoesOnATickButStandsInATickThatEndsAWatchedGesture) {
    CCuerpoGestos* cuerpo = Cuerpo(Soldado());
    cuerpo->PonerAndar();
    const uint32_t inicio = cuerpo->DarReloj();
    cuerpo->Actualizar();
    EXPECT_EQ(cuerpo->DarReloj(), inicio + kTick);

    cuerpo->MorirCayendo();
    ASSERT_EQ(cuerpo->DarReloj(), 0u);
    int ticks = 0;
    while (cuerpo->DarEstado() == ESTADO_CUERPO_MORIR &&
           !(cuerpo->DarUnidad()->DarFlags() & FLAG_UNIDAD_MUERTE_TERMINADA) && ticks < 100) {
        const uint32_t antes = cuerpo->DarReloj();
        cuerpo->Actualizar();
        ticks++;
        if (cuerpo->DarUnidad()->DarFlags() & FLAG_UNIDAD_MUERTE_TERMINADA) {
            EXPECT_EQ(cuerpo->DarReloj(), antes) << "the tick of the end keeps the clock";
        } else {
            EXPECT_EQ(cuerpo->DarReloj(), antes + kTick);
        }
    }
    EXPECT_EQ(ticks, 924 / kTick + 1) << "the end is seen once the clock passes 924";
}

TEST_F(CuerpoUnidadTest, WithoutACatalogueModelTheClockStaysAndAWatchedGestureEndsNextTick) {
    CCuerpoGestos* cuerpo = Cuerpo(Soldado("FANTASMA"));
    EXPECT_FALSE(cuerpo->TieneModelo());
    cuerpo->MorirCayendo();
    cuerpo->Actualizar();
    EXPECT_EQ(cuerpo->DarReloj(), 0u);
    EXPECT_NE(cuerpo->DarUnidad()->DarFlags() & FLAG_UNIDAD_MUERTE_TERMINADA, 0u);
}

// --- requests ---

TEST_F(CuerpoUnidadTest, ARequestedGestureWaitsItsDrawAndASecondRequestKeepsTheWait) {
    CCuerpoGestos* cuerpo = Cuerpo(Soldado());
    cuerpo->PonerReposo();
    // A seed whose draw over 10 is not 0, so that the wait shows.
    uint32_t semilla = 1;
    while (PonerSemillaAleatorio(semilla), AleatorioEntero(kMaxEsperaPeticion) < 2) {
        semilla++;
    }
    PonerSemillaAleatorio(semilla);
    cuerpo->Golpear();
    const int32_t espera = cuerpo->DarEspera();
    ASSERT_GE(espera, 2);
    cuerpo->Actualizar();
    cuerpo->Golpear();
    EXPECT_EQ(cuerpo->DarEspera(), espera - 1) << "the first wait goes on";
    for (int tick = 2; tick <= espera; tick++) {
        cuerpo->Actualizar();
        EXPECT_EQ(cuerpo->DarEstado(), ESTADO_CUERPO_REPOSO) << tick;
    }
    cuerpo->Actualizar();
    EXPECT_EQ(cuerpo->DarEstado(), ESTADO_CUERPO_ATACAR) << "a wait of w fires on tick w + 1";
    EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_ATAQUE_1);
}

TEST_F(CuerpoUnidadTest, ADyingBodyRefusesEveryRequestButDeath) {
    CUnidad* unidad = Soldado();
    CCuerpoGestos* cuerpo = Cuerpo(unidad);
    cuerpo->MorirCayendo();
    cuerpo->PonerReposo();
    cuerpo->PonerAndar();
    cuerpo->Golpear();
    cuerpo->Cargar();
    cuerpo->Ocultarse();
    EXPECT_EQ(cuerpo->DarEstado(), ESTADO_CUERPO_MORIR);
    EXPECT_EQ(cuerpo->DarEstadoPendiente(), ESTADO_CUERPO_NINGUNO);
    EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_MORIR);
    EXPECT_EQ(unidad->DarComportamiento()->DarFlags() & FLAG_COMPORTAMIENTO_ARMA_CARGADA, 0u);
    EXPECT_EQ(unidad->DarFlags() & FLAG_UNIDAD_MARCA_VISIBLE, 0u);
    cuerpo->Morir();
    EXPECT_NE(unidad->DarFlags() & FLAG_UNIDAD_MUERTE_TERMINADA, 0u) << "death is never refused";
}

TEST_F(CuerpoUnidadTest, TheBaseRequestsTellTheBehaviourAndGoBackToIdle) {
    CUnidad* unidad = Soldado();
    CCuerpoGestos* cuerpo = Cuerpo(unidad);
    const CComportamientoUnidad* comportamiento = unidad->DarComportamiento();
    cuerpo->Cargar();
    EXPECT_NE(comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_ARMA_CARGADA, 0u) << "loaded";
    cuerpo->Descargar();
    EXPECT_EQ(comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_ARMA_CARGADA, 0u) << "discharged";
    cuerpo->Agacharse();
    EXPECT_NE(comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_ARMA_CARGADA, 0u) << "crouched";
    EXPECT_NE(unidad->DarFlags() & FLAG_UNIDAD_AGACHADA, 0u);
    EXPECT_EQ(cuerpo->DarEstado(), ESTADO_CUERPO_REPOSO);
    cuerpo->Levantarse();
    EXPECT_EQ(unidad->DarFlags() & FLAG_UNIDAD_AGACHADA, 0u);
}

TEST_F(CuerpoUnidadTest, IdleVariantsFollowTheirCount) {
    struct Caso {
        int32_t cuenta;
        const char* variante;
    };
    for (const Caso& c : {Caso{1, "REPOSO_E"}, Caso{0, nullptr}}) {
        definicion->repososE = c.cuenta;
        CCuerpoGestos* cuerpo = Cuerpo(Soldado());
        cuerpo->PonerReposo();
        std::string vista;
        for (int tick = 0; tick <= kTicksVariante + 1 && vista.empty(); tick++) {
            cuerpo->Actualizar();
            if (cuerpo->EsVarianteReposo()) {
                vista = cuerpo->DarNombreAnimacion();
            }
        }
        EXPECT_EQ(vista, c.variante ? c.variante : "") << c.cuenta;
    }
}

TEST_F(CuerpoUnidadTest, AnIdleVariantPlaysToItsEndAndAFreshIdleFollows) {
    CCuerpoGestos* cuerpo = Cuerpo(Soldado());
    cuerpo->PonerReposo();
    cuerpo->ReproducirPorNombre("REPOSO_E2", false, false, false, false);
    cuerpo->EsperarFinAnimacion();
    cuerpo->PonerReposo();
    EXPECT_STREQ(cuerpo->DarNombreAnimacion(), "REPOSO_E2") << "idle waits for the variant";
    int ticks = 0;
    while (cuerpo->EsVarianteReposo() && ticks < 20) {
        cuerpo->Actualizar();
        ticks++;
    }
    EXPECT_EQ(ticks, 330 / kTick + 1);
    EXPECT_STREQ(cuerpo->DarNombreAnimacion(), "REPOSO");
    EXPECT_EQ(cuerpo->DarEstado(), ESTADO_CUERPO_REPOSO);
}

TEST_F(CuerpoUnidadTest, IdleWhileAGestureIsPendingPlaysOneCycleWithoutLooping) {
    CCuerpoGestos* cuerpo = Cuerpo(Soldado());
    cuerpo->PonerAndar();
    cuerpo->Golpear();
    cuerpo->PonerReposo();
    EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_REPOSO);
    EXPECT_EQ(cuerpo->DarFlags() & FLAG_CUERPO_BUCLE, 0u);
    EXPECT_EQ(cuerpo->DarEstadoPendiente(), ESTADO_CUERPO_ATACAR);
}

// --- shadows ---

TEST_F(CuerpoUnidadTest, AHighlightTwiceInATickKeepsTheFirstSavedShadow) {
    mundo.PonerEscenarioVisual(&registro);
    CCuerpoGestos* cuerpo = Cuerpo(Soldado(), &registro);
    cuerpo->PonerSeleccionada(true);
    EXPECT_EQ(cuerpo->DarSombra(), 4);
    cuerpo->Resaltar(1);
    cuerpo->Resaltar(2);
    EXPECT_EQ(cuerpo->DarSombraGuardada(), 4);
    EXPECT_EQ(cuerpo->DarSombra(), 4) << "3 + 1";
    cuerpo->Actualizar();
    EXPECT_EQ(cuerpo->DarSombra(), 4);
    const auto* grafico = dynamic_cast<prueba::CObjetoGraficoRegistro*>(cuerpo->DarGrafico());
    ASSERT_NE(grafico, nullptr);
    EXPECT_EQ(grafico->sombras[0], 4);
    mundo.PonerEscenarioVisual(nullptr);
}

// A game mode with nothing but its debug word.
class CModoDepuracion : public IModoJuego {
public:
    explicit CModoDepuracion(uint32_t nuevos) : flags(nuevos) {}
    uint32_t DarFlagsDepuracion() const override { return flags; }
    ICamara* DarCamara() override { return nullptr; }
    IInterfazJuego* DarInterfaz() override { return nullptr; }
    void ReiniciarTemporizacion() override {}

private:
    uint32_t flags;
};

TEST_F(CuerpoUnidadTest, UnderTheShadowDebugBitsSelectionAndLoadingKeepTheDefinitionsShadow) {
    struct Caso {
        uint32_t depuracion;
        int32_t seleccionada;  // the shadow of a selected body once reloaded
    };
    for (const Caso& c : {Caso{0, 4}, Caso{DEPURACION_ACTIVA, 4}, Caso{0x10000, 4},
                          Caso{DEPURACION_ACTIVA | 0x10000, 3}}) {
        CUnidad* unidad = Soldado();
        CCuerpoGestos* cuerpo = Cuerpo(unidad);
        cuerpo->PonerSeleccionada(true);
        ASSERT_EQ(Pasar(cuerpo, unidad, true), 0);
        CModoDepuracion modo(c.depuracion);
        mundo.PonerModoJuego(&modo);
        cuerpo->PonerSeleccionada(false);
        EXPECT_EQ(cuerpo->DarSombra(), c.seleccionada == 4 ? 3 : 4) << "refused under the bits";
        CCuerpoGestos cargado;
        ASSERT_EQ(Pasar(&cargado, unidad, false), 0);
        EXPECT_EQ(cargado.DarSombra(), c.seleccionada) << c.depuracion;
        mundo.PonerModoJuego(nullptr);
    }
}

TEST_F(CuerpoUnidadTest, TheClockStandsStillInTheTickAWaitRunsOut) {
    CCuerpoGestos* cuerpo = Cuerpo(Soldado());
    cuerpo->PonerReposo();
    cuerpo->Golpear();
    int ticks = 0;
    while (cuerpo->DarEstado() != ESTADO_CUERPO_ATACAR && ticks < 20) {
        const uint32_t antes = cuerpo->DarReloj();
        cuerpo->Actualizar();
        ticks++;
        const bool salto = cuerpo->DarEstado() == ESTADO_CUERPO_ATACAR;
        EXPECT_EQ(cuerpo->DarReloj(), salto ? 0u : antes + kTick) << ticks;
    }
    EXPECT_EQ(cuerpo->DarEstado(), ESTADO_CUERPO_ATACAR);
}

// --- water ring ---

TEST_F(CuerpoUnidadTest, ATroopOfNineInWaterEmitsRingsSizedByItsNumber) {
    mundo.PonerEscenarioVisual(&registro);
    for (int x = 0; x < kLado; x++) {
        PonerTerreno(x, 5, ORILLA);
    }
    std::vector<CUnidad*> soldados;
    for (int i = 0; i < 9; i++) {
        soldados.push_back(Soldado("SOLDADO", 1.5f + static_cast<float>(i), 5.5f));
    }
    tropa->DarCuerpoDepuracion()->PonerOndaAgua({999, kEfectoOndaAgua});
    CCuerpoGestos* cuerpo = Cuerpo(soldados[0], &registro);
    cuerpo->PonerAndar();
    cuerpo->Actualizar();
    ASSERT_EQ(registro.efectos.emisiones.size(), 1u);
    EXPECT_FLOAT_EQ(registro.efectos.emisiones[0].paso, 0.1f * 1.0f);
    EXPECT_EQ(registro.efectos.emisiones[0].maestra, 999);
    const int32_t onda = cuerpo->DarOndaAgua().id;
    EXPECT_FLOAT_EQ(registro.efectos.intensidad[onda], 0.8f);

    cuerpo->AnularEstado();
    cuerpo->Actualizar();
    EXPECT_FLOAT_EQ(registro.efectos.emisiones.back().paso, 0.0f) << "state 14 makes no ring";
    EXPECT_FLOAT_EQ(registro.efectos.intensidad[onda], 0.4f);

    soldados[0]->PonerVisible(false);
    cuerpo->Actualizar();
    EXPECT_EQ(registro.efectos.emisiones.size(), 2u) << "a hidden soldier's ring stays frozen";
    EXPECT_TRUE(registro.efectos.liberados.empty());
    soldados[0]->PonerVisible(true);
    soldados[0]->Colocar(1.5f, 8.5f);
    cuerpo->Actualizar();
    EXPECT_EQ(registro.efectos.liberados, std::vector<int32_t>{onda}) << "out of the water";
    EXPECT_EQ(cuerpo->DarOndaAgua().id, 0);
    mundo.PonerEscenarioVisual(nullptr);
}

// --- the carried familiar ---

TEST_F(CuerpoUnidadTest, ACarriedFalconPlaysItsCarriersAnimationFrameForFrame) {
    CUnidad* explorador = Soldado();
    CCuerpoGestos* portador = Cuerpo(explorador);
    CCuerpoGestos* halcon = Cuerpo(explorador, nullptr, true);
    portador->PonerCuerpoFamiliar(halcon);
    portador->PonerAndar();
    for (int tick = 0; tick < 12; tick++) {
        portador->Actualizar();
        EXPECT_STREQ(halcon->DarNombreAnimacion(), "ANDAR") << tick;
        EXPECT_EQ(halcon->DarFrameActual(), portador->DarFrameActual()) << tick;
    }
    portador->PonerReposo();
    portador->ReproducirPorNombre("REPOSO_E", false, false, false, false);
    portador->Actualizar();
    EXPECT_STREQ(halcon->DarNombreAnimacion(), "ANDAR") << "a variant is not followed";
}

// --- the corpse ---

TEST_F(CuerpoUnidadTest, CorpsesAreLeftOnlyWhereTheyMayBe) {
    mundo.PonerEscenarioVisual(&registro);
    PonerTerreno(7, 7, PRADERA);
    struct Caso {
        const char* nombre;
        const char* tipo;
        float x;
        bool contenedor;
        bool cadaver;
    };
    const Caso casos[] = {
        {"a plain soldier", "SOLDADO", 5.5f, false, true},
        {"on a meadow cell", "SOLDADO", 7.5f, false, false},
        {"a bird", "PAJARO", 5.5f, false, false},
        {"bound to a carrier", "SOLDADO", 5.5f, true, false},
    };
    for (const Caso& c : casos) {
        registro.cadaveres.clear();
        CUnidad* unidad = Soldado(c.tipo, c.x, 7.5f);
        if (c.contenedor) {
            unidad->PonerIdEstructuraObjetivo(12);
        }
        CCuerpoGestos* cuerpo = Cuerpo(unidad, &registro);
        cuerpo->Morir();
        EXPECT_NE(unidad->DarFlags() & FLAG_UNIDAD_MUERTE_TERMINADA, 0u) << c.nombre;
        EXPECT_EQ(registro.cadaveres.size(), c.cadaver ? 1u : 0u) << c.nombre;
    }
    mundo.PonerEscenarioVisual(nullptr);
}

// --- the factory ---

TEST(FabricaCuerposTest, EachNumberMakesItsClassAndOthersNone) {
    struct Caso {
        int32_t tipo;
        bool cuerpo;
        bool deUnidad;
    };
    const Caso casos[] = {{-1, false, false}, {0, true, true},   {17, true, true},
                          {27, true, true},   {28, false, false}, {29, true, false},
                          {30, false, false}};
    for (const Caso& c : casos) {
        std::unique_ptr<CCuerpo> cuerpo(CrearCuerpo(c.tipo));
        EXPECT_EQ(cuerpo != nullptr, c.cuerpo) << c.tipo;
        if (cuerpo) {
            EXPECT_EQ(cuerpo->DarTipo(), c.tipo);
            EXPECT_FALSE(cuerpo->EstaInicializado());
        }
        std::unique_ptr<CCuerpoUnidad> deUnidad(CrearCuerpoUnidad(c.tipo));
        EXPECT_EQ(deUnidad != nullptr, c.deUnidad) << c.tipo;
    }
}

// --- save and load ---

TEST_F(CuerpoUnidadTest, SaveLoadSaveIsIdenticalAndTheLoadedClockReachedIsATickBehind) {
    CUnidad* unidad = Soldado();
    CCuerpoGestos* cuerpo = Cuerpo(unidad);
    cuerpo->PonerAndar();
    for (int tick = 0; tick < 5; tick++) {
        cuerpo->Actualizar();
    }
    cuerpo->PonerTinte(3);
    ASSERT_EQ(Pasar(cuerpo, unidad, true), 0);
    const auto guardado = prueba::Leer(ruta);
    CCuerpoGestos cargado;
    ASSERT_EQ(Pasar(&cargado, unidad, false), 0);
    EXPECT_EQ(cargado.DarRelojAlcanzado(), cargado.DarReloj() - kTick);
    EXPECT_EQ(cargado.DarEstado(), ESTADO_CUERPO_ANDAR);
    EXPECT_EQ(cargado.DarTinte(), 3);
    EXPECT_EQ(cargado.DarUnidad(), unidad);
    ASSERT_EQ(Pasar(&cargado, unidad, true), 0);
    EXPECT_EQ(prueba::Leer(ruta), guardado);
}

// --- the same game drawn or not ---

struct TResultadoGuion {
    uint32_t semilla;
    int32_t estado, pendiente, espera, animacion, frame, temporizador, sombra;
    uint32_t reloj, flagsCuerpo, flagsUnidad;
    prueba::TBytesArchivo guardado;
    bool operator==(const TResultadoGuion&) const = default;
};

TEST_F(CuerpoUnidadTest, ADrawnBodyPlaysTheSameGameAsAHeadlessOne) {
    definicion->repososE = 2;
    auto guion = [&](IEscenarioVisual* escenario) {
        PonerSemillaAleatorio(4242);
        mundo.PonerEscenarioVisual(escenario);
        CUnidad* unidad = Soldado();
        CCuerpoGestos* cuerpo = Cuerpo(unidad, escenario);
        for (int tick = 0; tick < 200; tick++) {
            switch (tick) {
            case 0: cuerpo->PonerReposo(); break;
            case 20: cuerpo->PonerAndar(); break;
            case 60: cuerpo->Golpear(); break;
            case 100: cuerpo->PonerReposo(); break;
            case 150: cuerpo->MorirCayendo(); break;
            default: break;
            }
            if (tick >= 20 && tick < 60) {
                unidad->Colocar(5.5f + 0.05f * static_cast<float>(tick - 20), 5.5f);
            }
            cuerpo->Actualizar();
            for (float a : {0.25f, 0.5f, 0.75f}) {
                cuerpo->ActualizarInterpolado(a, 1.0f - a);
            }
        }
        TResultadoGuion r{DarSemillaAleatorio(), cuerpo->DarEstado(), cuerpo->DarEstadoPendiente(),
                          cuerpo->DarEspera(), cuerpo->DarAnimacionActual(),
                          cuerpo->DarFrameActual(), cuerpo->DarTemporizadorVariante(),
                          cuerpo->DarSombra(), cuerpo->DarReloj(), cuerpo->DarFlags(),
                          unidad->DarFlags(), {}};
        EXPECT_EQ(Pasar(cuerpo, unidad, true), 0);
        r.guardado = prueba::Leer(ruta);
        mundo.PonerEscenarioVisual(nullptr);
        return r;
    };
    const TResultadoGuion sinDibujo = guion(nullptr);
    const TResultadoGuion dibujado = guion(&registro);
    EXPECT_FALSE(registro.objetos.empty());
    EXPECT_EQ(sinDibujo.semilla, dibujado.semilla);
    EXPECT_EQ(sinDibujo.estado, ESTADO_CUERPO_MORIR);
    EXPECT_NE(sinDibujo.flagsUnidad & FLAG_UNIDAD_MUERTE_TERMINADA, 0u);
    EXPECT_TRUE(sinDibujo == dibujado);
    EXPECT_EQ(sinDibujo.guardado, dibujado.guardado);
}

}  // namespace

// --- the rules the bodies by kind share ---

TEST_F(CuerpoUnidadTest, DrawingWaitsForTheCycleEndAndSheathingUndoesIt) {
    struct Caso {
        int32_t tipo;
        bool vuelveAlReposo;  // the drawing ends in the armed idle, not on its last frame
    };
    for (const Caso& c : {Caso{11, true}, Caso{7, false}}) {
        CCuerpoReglas* cuerpo = CuerpoReglas(c.tipo);
        CUnidad* unidad = cuerpo->DarUnidad();
        cuerpo->PonerReposo();
        cuerpo->Desenfundar();
        EXPECT_EQ(cuerpo->DarEstadoPendiente(), ESTADO_CUERPO_DESENFUNDAR) << c.tipo;
        EXPECT_EQ(cuerpo->DarFlags() & FLAG_CUERPO_BUCLE, 0u) << "the idle plays to its end";
        // The idle started at a random frame: it ends within one cycle.
        const int ticks = Hasta(cuerpo, ESTADO_CUERPO_DESENFUNDAR);
        EXPECT_GT(ticks, 0) << c.tipo;
        EXPECT_LE(ticks, 990 / kTick + 1) << c.tipo;
        EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_REPOSO_DESENFUNDANDO);
        EXPECT_EQ(cuerpo->DarFlags() & FLAG_CUERPO_ATRAS, 0u);
        cuerpo->PonerReposo();
        EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_REPOSO_DESENFUNDANDO) << "refused meanwhile";
        for (int tick = 0; tick <= 396 / kTick; tick++) {
            cuerpo->Actualizar();
        }
        EXPECT_NE(unidad->DarFlags() & FLAG_UNIDAD_ARMA_LISTA, 0u) << c.tipo;
        EXPECT_NE(unidad->DarComportamiento()->DarFlags() & FLAG_COMPORTAMIENTO_ARMA_DESENFUNDADA,
                  0u);
        EXPECT_EQ(cuerpo->DarEstadoPendiente(), ESTADO_CUERPO_NINGUNO);
        if (!c.vuelveAlReposo) {
            EXPECT_EQ(cuerpo->DarEstado(), ESTADO_CUERPO_DESENFUNDAR) << "the last frame stays";
            continue;
        }
        EXPECT_EQ(cuerpo->DarEstado(), ESTADO_CUERPO_REPOSO);
        EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_REPOSO);

        cuerpo->Enfundar();
        ASSERT_GT(Hasta(cuerpo, ESTADO_CUERPO_ENFUNDAR), 0);
        EXPECT_NE(cuerpo->DarFlags() & FLAG_CUERPO_ATRAS, 0u) << "sheathing plays it backwards";
        EXPECT_EQ(Hasta(cuerpo, ESTADO_CUERPO_REPOSO), 396 / kTick + 1);
        EXPECT_EQ(unidad->DarFlags() & FLAG_UNIDAD_ARMA_LISTA, 0u);
        EXPECT_EQ(unidad->DarComportamiento()->DarFlags() & FLAG_COMPORTAMIENTO_ARMA_DESENFUNDADA,
                  0u);
    }
}

TEST_F(CuerpoUnidadTest, ShotEndsTellTheBehaviour) {
    struct Caso {
        int32_t tipo;
        void (CCuerpoUnidad::*peticion)();
        int32_t estado;
        int preparadas, descargadas, golpes;
        bool agachado;  // still crouched after the gesture
    };
    const Caso casos[] = {
        {2, &CCuerpoUnidad::Disparar, ESTADO_CUERPO_ATACAR, 0, 1, 1, true},
        {2, &CCuerpoUnidad::Cargar, ESTADO_CUERPO_CARGAR, 1, 0, 0, true},
        {2, &CCuerpoUnidad::Descargar, ESTADO_CUERPO_DESCARGAR, 0, 1, 0, false},
        {27, &CCuerpoUnidad::Descargar, ESTADO_CUERPO_DESCARGAR, 0, 1, 0, true},
    };
    for (const Caso& c : casos) {
        CCuerpoReglas* cuerpo = CuerpoReglas(c.tipo);
        CUnidad* unidad = cuerpo->DarUnidad();
        unidad->PonerFlags(unidad->DarFlags() | FLAG_UNIDAD_AGACHADA);
        (cuerpo->*c.peticion)();
        ASSERT_GT(Hasta(cuerpo, c.estado), 0) << c.estado;
        for (int tick = 0; tick <= 330 / kTick; tick++) {
            cuerpo->Actualizar();
        }
        const CComportamientoUnidad* comportamiento = unidad->DarComportamiento();
        // The weapon stays loaded only when it was readied and neither discharged nor shot.
        const bool cargada = c.preparadas > 0 && c.descargadas == 0 && c.golpes == 0;
        EXPECT_EQ((comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_ARMA_CARGADA) != 0, cargada)
            << c.estado;
        EXPECT_EQ((unidad->DarFlags() & FLAG_UNIDAD_AGACHADA) != 0, c.agachado) << c.tipo;
        if (c.estado == ESTADO_CUERPO_ATACAR) {
            EXPECT_EQ(cuerpo->DarEstado(), ESTADO_CUERPO_NINGUNO);
        }
    }
}

TEST_F(CuerpoUnidadTest, ARequestedShotInCloseCombatStrokesUnwatched) {
    for (int32_t tipo : {6, 27}) {
        CCuerpoReglas* cuerpo = CuerpoReglas(tipo);
        CComportamientoUnidad* comportamiento = cuerpo->DarUnidad()->DarComportamiento();
        comportamiento->PonerFlags(comportamiento->DarFlags() | 0x10);
        cuerpo->Disparar();
        ASSERT_GT(Hasta(cuerpo, ESTADO_CUERPO_ATACAR), 0);
        const bool golpe = tipo == 6;
        EXPECT_EQ(cuerpo->DarAnimacionActual(), golpe ? ANIM_ATAQUE_1 : ANIM_DISPARAR) << tipo;
        EXPECT_EQ((cuerpo->DarFlags() & FLAG_CUERPO_FIN_ANIM) == 0, golpe) << tipo;
    }
}

TEST_F(CuerpoUnidadTest, HidingLiesDownAndLeavingItStandsUp) {
    CCuerpoReglas* cuerpo = CuerpoReglas(27);
    CUnidad* unidad = cuerpo->DarUnidad();
    cuerpo->PonerReposo();
    cuerpo->Ocultarse();
    ASSERT_GT(Hasta(cuerpo, ESTADO_CUERPO_OCULTARSE), 0);
    EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_TUMBAR);
    EXPECT_EQ(cuerpo->DarFlags() & FLAG_CUERPO_ATRAS, 0u);
    EXPECT_EQ(unidad->DarFlags() & FLAG_UNIDAD_MARCA_VISIBLE, 0u) << "not before it lies";
    for (int tick = 0; tick <= 462 / kTick; tick++) {
        cuerpo->Actualizar();
    }
    EXPECT_NE(unidad->DarFlags() & FLAG_UNIDAD_MARCA_VISIBLE, 0u);

    cuerpo->Descubrirse();
    ASSERT_GT(Hasta(cuerpo, ESTADO_CUERPO_DESCUBRIRSE), 0);
    EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_TUMBAR_ATRAS);
    EXPECT_NE(cuerpo->DarFlags() & FLAG_CUERPO_ATRAS, 0u);
    EXPECT_EQ(Hasta(cuerpo, ESTADO_CUERPO_REPOSO), 462 / kTick + 1);
    EXPECT_EQ(unidad->DarFlags() & FLAG_UNIDAD_MARCA_VISIBLE, 0u);
}

TEST_F(CuerpoUnidadTest, ClimbingWalksUpOrDownTheLadderAndTurningWalksTurn) {
    struct Caso {
        bool escalando;
        float subida;  // the climb height over the soldier's
        bool giro;
        int32_t animacion;
        bool atras;
    };
    const Caso casos[] = {
        {true, 1.0f, false, ANIM_SUBIR_ESCALA, false},
        {true, -1.0f, false, ANIM_SUBIR_ESCALA, true},
        {true, 0.08f, false, ANIM_ANDAR, false},
        {false, 1.0f, true, ANIM_ANDAR_GIRO_IZQ, false},
    };
    for (const Caso& c : casos) {
        CCuerpoReglas* cuerpo = CuerpoReglas(5);
        CUnidad* unidad = cuerpo->DarUnidad();
        CMovimientoUnidad* movimiento = unidad->DarMovimiento();
        movimiento->PonerEscalada(c.escalando);
        movimiento->PonerAlturaObjetivo(unidad->DarPosicion3D().y + c.subida);
        movimiento->PonerGiroGradual(c.giro);
        cuerpo->PonerAndar();
        EXPECT_EQ(cuerpo->DarAnimacionActual(), c.animacion) << c.subida;
        EXPECT_EQ((cuerpo->DarFlags() & FLAG_CUERPO_ATRAS) != 0, c.atras) << c.subida;
        EXPECT_EQ(cuerpo->DarEstado(), ESTADO_CUERPO_ANDAR);
        const bool sube = c.animacion == ANIM_SUBIR_ESCALA;
        EXPECT_EQ(cuerpo->DarEstadoPendiente(), sube ? ESTADO_CUERPO_ANDAR : ESTADO_CUERPO_NINGUNO);
        EXPECT_NE(cuerpo->DarFlags() & FLAG_CUERPO_BUCLE, 0u) << "no cycle is cut short";
    }
}

TEST_F(CuerpoUnidadTest, TurningOnTheSpotIsNotWatched) {
    CCuerpoReglas* cuerpo = CuerpoReglas(4);
    cuerpo->PonerAndar();
    cuerpo->DarMediaVuelta();
    EXPECT_EQ(cuerpo->DarEstado(), ESTADO_CUERPO_GIRAR);
    EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_GIRO_180_IZQ);
    EXPECT_EQ(cuerpo->DarFlags() & FLAG_CUERPO_SECUENCIA, 0u);
    for (int tick = 0; tick < 30; tick++) {
        cuerpo->Actualizar();
    }
    EXPECT_EQ(cuerpo->DarEstado(), ESTADO_CUERPO_GIRAR) << "until the next posture";
}

TEST_F(CuerpoUnidadTest, BrakingAtOnceOrAfterAWaitEndsInThePendingPosture) {
    for (bool corre : {false, true}) {
        CCuerpoReglas* cuerpo = CuerpoReglas(8);
        tropa->PonerFlags(corre ? tropa->DarFlags() | FLAG_TROPA_CORRIENDO
                                : tropa->DarFlags() & ~FLAG_TROPA_CORRIENDO);
        cuerpo->PonerAndar();
        cuerpo->Frenar(false);
        EXPECT_EQ(cuerpo->DarEstado(), ESTADO_CUERPO_FRENAR);
        EXPECT_EQ(cuerpo->DarAnimacionActual(), corre ? ANIM_FRENAR_CORRER_2 : ANIM_ANDAR);
        EXPECT_EQ(cuerpo->DarFlags() & FLAG_CUERPO_SECUENCIA, 0u) << "a brake at once is not watched";

        cuerpo->PonerAndar();
        cuerpo->Frenar(true);
        const int32_t espera = cuerpo->DarEspera();
        cuerpo->Frenar(true);
        EXPECT_EQ(cuerpo->DarEspera(), espera) << "refused while pending";
        EXPECT_EQ(cuerpo->DarEstadoPendiente(), ESTADO_CUERPO_FRENAR);
        ASSERT_EQ(Hasta(cuerpo, ESTADO_CUERPO_FRENAR), espera + 1);
        EXPECT_EQ(cuerpo->DarEstadoPendiente(), ESTADO_CUERPO_ANDAR);
        ASSERT_GT(Hasta(cuerpo, ESTADO_CUERPO_ANDAR), 0);
        EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_ANDAR);
        EXPECT_EQ(cuerpo->DarEstadoPendiente(), ESTADO_CUERPO_NINGUNO);
    }
}

TEST_F(CuerpoUnidadTest, AMachineDiesOnItsWreckedMeshAndLeavesItsCorpseAtTheEnd) {
    auto* visual = CrearDefinicion<TDefVisual>();
    std::strcpy(visual->nombre, "maquina");
    ASSERT_EQ(visual->normal.Init(0, 4), 0);
    auto* geometria = CrearDefinicion<TGeometriaVisual>();
    std::strcpy(geometria->objeto, "reglas");
    std::strcpy(geometria->geometria, "entero");
    ASSERT_EQ(visual->normal.Insertar(geometria, -1), 0);
    std::strcpy(visual->destruido.geometria, "ruina");
    DarListaDefVisuales()->Anyadir(visual);

    CCuerpoReglas* cuerpo = CuerpoReglas(9, "maquina");
    CUnidad* unidad = cuerpo->DarUnidad();
    cuerpo->Bloquear();
    cuerpo->Morir();
    EXPECT_EQ(cuerpo->DarEstado(), ESTADO_CUERPO_MORIR);
    EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_DESTRUIR) << "the lock is cleared first";
    EXPECT_EQ(cuerpo->DarAnimacion().DarObjeto(), 1);
    EXPECT_EQ(static_cast<prueba::CObjetoGraficoRegistro*>(cuerpo->DarGrafico())->nombreObjeto,
              "ruina");
    cuerpo->Morir();
    EXPECT_EQ(cuerpo->DarEstado(), ESTADO_CUERPO_MORIR);
    int ticks = 0;
    while (!(unidad->DarFlags() & FLAG_UNIDAD_MUERTE_TERMINADA) && ticks < 100) {
        cuerpo->Actualizar();
        ticks++;
    }
    EXPECT_EQ(ticks, 528 / kTick + 1);
}
