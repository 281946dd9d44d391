// The soldier body: its clock, the requests and their waits, the variants, the water ring, the
// fire and the smoke trail, the hitched models, the carried familiar, the corpse, the debug
// drawing, the factory, its save, and the same game with or without a renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/Archivo.h"
#include "base/Geometria.h"
#include "combat/ComportamientoUnidad.h"
#include "defs/DefUnidad.h"
#include "defs/DefVisual.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "map/Obstaculo.h"
#include "movement/FilaFormacion.h"
#include "movement/presentation/DepuracionTropa.h"
#include "movement/MovimientoUnidad.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "movement/bodies/FabricaCuerpos.h"
#include "orders/Aleatorio.h"
#include "structures/OcupacionTorreAsalto.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/map/ContextoGrabador.h"
#include "tests/movement/ModeloPrueba.h"
#include "tests/movement/ServiciosCuerpoPrueba.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/EmisorSonidos.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// Exercises a soldier's body one tick at a time and checks the state, animation, clock, random
// draws and saved bytes it leaves. The fixture builds a small world with one troop, and each test
// takes a soldier from it, gives that soldier a separate body, makes requests and calls Actualizar
// until something ends. Two small body classes stand in for the bodies by kind, since the base
// class leaves to its children what happens when a wait or an animation ends. A recording visual
// scene, where one is given, notes models, effects and corpses; with a null scene the body runs
// headless. World, troop, definitions, recorder and random seed are shared within a test, so the
// order of calls decides what each draw and tick yields.
constexpr int kLado = 20;
// Expected tick counts are written as duration / kTick + 1: the clock needs duration / kTick ticks
// to reach the end, and one more tick notices it. Keeping the expression in kTick spares the tests
// from fixing the tick's length.
constexpr int kTick = CCuerpo::kDuracionTick;

// Hitches the model of that name to the soldiers of the definition.
TEnganche* Enganche(TDefUnidad* unidad, const std::string& modelo) {
    if (!unidad->enganches) {
        unidad->enganches = CrearDefinicion<CVectorDinamico<TEnganche*>>();
        EXPECT_EQ(unidad->enganches->Init(kPasoVectorDinamico, kPasoVectorDinamico), 0);
    }
    auto* enganche = CrearDefinicion<TEnganche>();
    // The copy is bounded by the field, so a name with as many characters as the field holds, less
    // the closing zero, is kept whole; the test with the very long name depends on this.
    std::snprintf(enganche->representacion, sizeof enganche->representacion, "%s",
                  modelo.c_str());
    EXPECT_EQ(unidad->enganches->Insertar(enganche, -1), 0);
    return enganche;
}

// A body with the shapes the bodies by kind build their gestures from: a requested stroke, and a
// death that is followed to its last frame.
class CCuerpoGestos : public CCuerpoUnidad {
public:
    // Nothing starts here: the stroke becomes the pending state, with a drawn wait.
    // ComprobarFinEspera starts the animation once that wait runs out.
    void Golpear() override { PedirGesto(ESTADO_CUERPO_ATACAR); }
    // As the machines that burn do.
    void PonerFuego(float intensidad) override {
        // Zero counts as a wish to burn and only a negative intensity is ignored. The value itself
        // is not passed on, which is why the fire test still reads an intensity of 0 after asking
        // for 1.
        if (intensidad >= 0.0f) {
            PonerFuegoDeseado(true);
        }
    }
    // Dies through an animation, unlike the base Morir, which ends the death at once. The end is
    // watched, so the death is finished later by ComprobarFinAnimacion, in the tick that sees the
    // last frame.
    void MorirCayendo() override {
        PrepararEstado(ESTADO_CUERPO_MORIR);
        EsperarFinAnimacion();
        estado = ESTADO_CUERPO_MORIR;
        IniciarPatron(TPatronAnimacion::unaVez, ANIM_MORIR);
    }
    // The base answers true only in the tick in which the wait runs out. From there this class
    // must move the pending state into the current one and clear the pending one; otherwise the
    // request would still look outstanding while its animation plays.
    bool ComprobarFinEspera() override {
        if (!CCuerpoUnidad::ComprobarFinEspera()) {
            return false;
        }
        estado = estadoPendiente;
        estadoPendiente = ESTADO_CUERPO_NINGUNO;
        IniciarPatron(TPatronAnimacion::golpe, ANIM_ATAQUE_1);
        return true;
    }
    // Decides what follows a watched animation. A death leaves the corpse and keeps the state at
    // ESTADO_CUERPO_MORIR, so the body goes on refusing postures; a stroke returns to the idle.
    bool ComprobarFinAnimacion() override {
        if (!CCuerpoUnidad::ComprobarFinAnimacion()) {
            return false;
        }
        if (estado == ESTADO_CUERPO_MORIR) {
            DejarCadaver();
        } else if (estado == ESTADO_CUERPO_ATACAR) {
            // The stroke's state is dropped before the idle is asked for, so PonerReposo starts
            // from a body with no gesture under way.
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
        // While the weapon is being drawn or sheathed the idle is refused, so a posture asked for
        // by the game cannot cut that animation short.
        if (!RefusaCicloDesenfundando(ESTADO_CUERPO_REPOSO)) {
            CCuerpoUnidad::PonerReposo();
        }
    }
    void PonerAndar() override {
        bool pendiente = false;
        // The order matters because the chain stops at the first true. A refused walk must not
        // touch the ladder or the cycle, and a walk that AndarEscalando has taken over must not be
        // started again as an ordinary one. Only when all three let it through does the walking
        // cycle begin.
        if (RefusaCicloDesenfundando(ESTADO_CUERPO_ANDAR) || AndarEscalando() ||
            !EmpezarCiclo(ESTADO_CUERPO_ANDAR, &pendiente)) {
            return;
        }
        IniciarAndarGirando();
        // EmpezarCiclo has filled in pendiente, and the same value must reach AcabarCiclo once the
        // animation is chosen; the two calls open and close one change of cycle.
        AcabarCiclo(ESTADO_CUERPO_ANDAR, pendiente);
    }
    // Drawing and sheathing wait for the running cycle to finish, where the gestures below wait a
    // drawn number of ticks instead.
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
        // At most one of the three rules takes the gesture, the first that answers true. If none
        // does, the pending state becomes current and DISPARAR plays once, whatever the state was:
        // a shot, a loading and a discharge thus all last 330 in these tests.
        if (!AtacarCuerpoACuerpo() && !IniciarOcultacion() && !IniciarFrenado()) {
            estado = estadoPendiente;
            estadoPendiente = ESTADO_CUERPO_NINGUNO;
            IniciarPatron(TPatronAnimacion::unaVez, ANIM_DISPARAR);
        }
        return true;
    }
    bool ComprobarFinAnimacion() override {
        // The rules after this point are tried in order and the first that recognises the state
        // ends the chain, so one end of animation is handled once. Which rule it was does not
        // matter to the caller, hence the discarded result. The two pairs passed to
        // TerminarDesenfundado are the walk and the idle to go on with after drawing.
        if (!CCuerpoUnidad::ComprobarFinAnimacion()) {
            return false;
        }
        (void)(SeguirEscalando() || IniciarDesenfundado() || TerminarEnfundado() ||
               TerminarDesenfundado({TPatronAnimacion::andar, ANIM_ANDAR},
                                    {TPatronAnimacion::reposo, ANIM_REPOSO}) || TerminarDisparo() ||
               TerminarOcultacion() || TerminarFrenado() || TerminarMuerte());
        return true;
    }
    // Sets the lock directly, without any gesture, so that the machine's death can be shown to
    // clear it.
    void Bloquear() { flags |= FLAG_CUERPO_BLOQUEADO; }
};

// A soldier movement whose turning side the test chooses, as the walk will once it turns.
class CMovimientoGiro : public CMovimientoUnidad {
public:
    // Writes the side straight into the movement. Negative gives the animations to the right, the
    // rest those to the left, both for half turns and for turning walks.
    void PonerGiroNegativo(bool negativo) { bGiroNegativo = negativo ? 1 : 0; }
};

class CuerpoUnidadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes the draws of each test repeat from run to run; tests that compare
        // draws set a seed of their own again.
        PonerSemillaAleatorio(77);
        ASSERT_EQ(ReiniciarDefiniciones(), 0);
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, kLado, kLado), 0);
        // The three types differ only in what the tests need: SOLDADO is the ordinary one, PAJARO
        // uses the same model but leaves no corpse, and FANTASMA names a model that is not added
        // to the catalogue, which gives a body without animations.
        definicion = Definicion("SOLDADO", "soldado");
        Definicion("PAJARO", "soldado");
        Definicion("FANTASMA", "nadie");
        // The numbers are durations in the units of the body's clock. Tests repeat them in their
        // expected tick counts, for instance 924 for MORIR and 330 for REPOSO_E2, so a change here
        // must be made there too.
        prueba::AnyadirModelo("soldado", {{"REPOSO", 990},
                                          {"REPOSO_E", 660},
                                          {"REPOSO_E2", 330},
                                          {"ANDAR", 660},
                                          {"ATAQUE_1", 594},
                                          {"MORIR", 924}});
        // Holds the animations that the shared rules ask for, and two meshes. Their order counts:
        // ruina is the second, so the machine that dies is expected to show object 1.
        prueba::AnyadirModelo("reglas", {{"REPOSO", 990},
                                         {"ANDAR", 660},
                                         {"REPOSO_DESENFUNDANDO", 396},
                                         {"ANDAR_DESENFUNDANDO", 396},
                                         {"DISPARAR", 330},
                                         {"TUMBAR", 462},
                                         {"SUBIR_ESCALA", 660},
                                         {"GIRO_180_IZQ", 330},
                                         {"GIRO_180_DCHA", 330},
                                         {"ANDAR_GIRO_IZQ", 660},
                                         {"ANDAR_GIRO_DCHA", 660},
                                         {"FRENAR_CORRER_2", 264},
                                         {"DESTRUIR", 528}},
                              {{"entero", 1}, {"ruina", 1}});
        auto* civilizacion = new CCivilizacion;
        civilizacion->PonerIndice(0);
        ASSERT_TRUE(mundo.AnyadirCivilizacion(civilizacion));
        // The fixture keeps a plain pointer and does not delete the troop: it is handed to the
        // civilisation, which in turn was handed to the world.
        tropa = new CTropa;
        ASSERT_EQ(tropa->Init(&mundo), 0);
        ASSERT_EQ(tropa->CrearSubobjetos(), 0);
        ASSERT_TRUE(civilizacion->AnyadirTropa(tropa));
    }
    void TearDown() override {
        // Bodies go first, while the soldiers, the troop and the world they point to still exist.
        // The world goes next and the definitions last, since soldiers refer to their definition.
        cuerpos.clear();
        reglas.clear();
        mundo.Descargar();
        LiberarDefiniciones();
        // Most tests save nothing; removing a file that does not exist merely fails, and the
        // result is ignored.
        std::remove(ruta.c_str());
    }

    // Registers a new type each time it is called, so the caller must not repeat a name.
    // CuerpoReglas looks the name up first, and the hitch test builds a different name for each
    // case.
    static TDefUnidad* Definicion(const char* tipo, const char* motor) {
        auto* nueva = CrearDefinicion<TDefUnidad>();
        std::strcpy(nueva->tipo, tipo);
        std::strcpy(nueva->motor, motor);
        nueva->base = InternarNombre("SIN_CLASE");
        nueva->vida = 10;
        // The shadow tests count from this 3: it is the shadow of a soldier at rest, and a
        // selected one has 4.
        nueva->idSombra = 3;
        // No idle variants unless a test asks for them; otherwise the variant timer could replace
        // the plain idle in the middle of a test.
        nueva->repososE = 0;
        DarListaDefUnidades()->Anyadir(nueva);
        return nueva;
    }
    // The default place is the middle of cell (5, 5), which is why tests change the terrain under
    // a soldier by that cell. The soldier joins the troop and is left there for good, so a test
    // that loops over cases has a troop that grows by one each time.
    CUnidad* Soldado(const char* tipo = "SOLDADO", float x = 5.5f, float z = 5.5f) {
        auto* unidad = new CUnidad;
        // EXPECT and not ASSERT in helpers that return a value: a fatal assertion in Google Test
        // can only be used in a function returning void.
        EXPECT_EQ(unidad->Init(tipo, CrearVector3(x, 0.0f, z), 0.0f, &mundo), 0);
        EXPECT_TRUE(tropa->AnyadirUnidad(unidad));
        unidad->PonerVisible(true);
        return unidad;
    }
    // A gesture body of its own for the soldier, in the visual world (null headless).
    CCuerpoGestos* Cuerpo(CUnidad* unidad, IEscenarioVisual* escenario = nullptr,
                          bool llevado = false) {
        // Bodies are held by pointer, so the plain pointers given to the tests stay valid when the
        // vector grows. They live until TearDown even if the test makes others for the same
        // soldier.
        cuerpos.push_back(std::make_unique<CCuerpoGestos>());
        CCuerpoGestos* cuerpo = cuerpos.back().get();
        EXPECT_EQ(cuerpo->Init(unidad->DarDefUnidad()->motor, unidad, unidad->DarPosicion3D(),
                               0.0f, escenario, llevado),
                  0);
        return cuerpo;
    }
    // A body of the shared rules of that type number for a new soldier of the rules model.
    CCuerpoReglas* CuerpoReglas(int32_t tipoCuerpo, const char* motor = "reglas") {
        // The definition is added only on the first call, as several tests make one body per case
        // and a second entry of the same name is not wanted.
        if (!BuscarDefUnidad("REGLAS")) {
            Definicion("REGLAS", "reglas")->flags |= FLAG_PREPARA_ARMA;
        }
        CUnidad* unidad = Soldado("REGLAS");
        reglas.push_back(std::make_unique<CCuerpoReglas>(tipoCuerpo));
        CCuerpoReglas* cuerpo = reglas.back().get();
        // These bodies are drawn into the recorder in all cases, though the world itself is not
        // told of a scene. The model name can differ from the definition's: the machine test
        // passes a visual definition here.
        EXPECT_EQ(cuerpo->Init(motor, unidad, unidad->DarPosicion3D(), 0.0f, &registro, false), 0);
        return cuerpo;
    }
    // The soldier's movement from now on turns to that side.
    static CMovimientoUnidad* Girando(CUnidad* unidad, bool negativo) {
        auto* movimiento = new CMovimientoGiro;
        EXPECT_EQ(movimiento->Init(unidad), 0);
        movimiento->PonerGiroNegativo(negativo);
        unidad->PonerMovimiento(movimiento);
        return movimiento;
    }
    // Rows of the troop with that many places each, all empty, at the troop's position.
    void PonerFilas(int numFilas, int porFila) {
        auto* filas = new CFilaFormacion[numFilas];
        for (int f = 0; f < numFilas; f++) {
            ASSERT_EQ(filas[f].Init(tropa, f, porFila, 1.0f), 0);
            for (int i = 0; i < porFila; i++) {
                filas[f].DarPosiciones()[i] = tropa->DarPosicion2D();
                // An identifier of -1 marks a place without a soldier. Tests that want one filled
                // write the soldier's handle over it.
                filas[f].DarIdsUnidades()[i] = -1;
            }
        }
        // The array goes to the troop together with its length and is not deleted here.
        tropa->PonerFilas(filas, numFilas);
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
        // The word is built from 0, so anything else the cell held there is cleared and only the
        // terrain remains.
        casilla.palabra[0] = PonerTipoTerreno(0, terreno);
        // The map takes the row first, so z goes before x, the reverse of this helper's own
        // parameters.
        mundo.DarMapa().PonerCasilla(z, x, casilla);
    }
    // Saves or loads through the same path, so a load reads what the last save wrote and a second
    // save replaces it. The scene comes from the world and not from the body: a test that wants a
    // loaded body to be drawn must give the world its scene first. Zero means success.
    int Pasar(CCuerpoUnidad* cuerpo, CUnidad* unidad, bool escribir) {
        CContextoSerializacion contexto;
        contexto.PonerUnidad(unidad);
        contexto.PonerEscenarioVisual(mundo.DarEscenarioVisual());
        return prueba::PasarObjeto(ruta, escribir, cuerpo, &contexto);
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
    // The expected values are obtained by making the same draws by hand from the same seed. If
    // Init drew the timer first, or drew a variant for a model with a single form, the values or
    // the seed left behind would differ, and so would every later draw of a game.
    CUnidad* unidad = Soldado();
    auto* visual = CrearDefinicion<TDefVisual>();
    std::strcpy(visual->nombre, "tres");
    ASSERT_EQ(visual->normal.Init(0, 4), 0);
    // Three forms of one visual definition make Init choose among them. The plain model name has
    // no such definition, so in that case only the timer is drawn.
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
        // The clamp keeps the result a valid index, 0 to 2, for three forms.
        const int32_t variante = c.variante ? std::min(AleatorioEntero(3), 2) : 0;
        const int32_t temporizador = AleatorioEntero(kTicksVariante);
        const uint32_t despues = DarSemillaAleatorio();
        PonerSemillaAleatorio(99);
        CCuerpoGestos cuerpo;
        ASSERT_EQ(cuerpo.Init(c.motor, unidad, unidad->DarPosicion3D(), 0.0f, nullptr, false), 0);
        EXPECT_EQ(cuerpo.DarVariante(), variante) << c.motor;
        EXPECT_EQ(cuerpo.DarTemporizadorVariante(), temporizador) << c.motor;
        // Comparing the seed afterwards also catches an extra draw whose result is not used.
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
    // Starting a death puts the clock back to 0, so the ticks counted below are those of the dying
    // animation alone.
    ASSERT_EQ(cuerpo->DarReloj(), 0u);
    int ticks = 0;
    // The limit of 100 only guards against a death that does not end; the exact count is checked
    // after the loop.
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
    // One more than the number of ticks that moved the clock, because the tick that sees the end
    // leaves it where it was.
    EXPECT_EQ(ticks, 924 / kTick + 1) << "the end is seen once the clock passes 924";
}

TEST_F(CuerpoUnidadTest, WithoutACatalogueModelTheClockStaysAndAWatchedGestureEndsNextTick) {
    CCuerpoGestos* cuerpo = Cuerpo(Soldado("FANTASMA"));
    EXPECT_FALSE(cuerpo->TieneModelo());
    // Without a model there is no duration to wait for, so a single update must be enough to
    // finish the death. Otherwise a soldier lacking its model would stay dying for ever.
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
    // Each turn sets a seed and tries the draw a request will make, going on until it is at least
    // 2. With a wait of 0 or 1 the test could not tell a kept wait from a new one.
    while (PonerSemillaAleatorio(semilla), AleatorioEntero(kMaxEsperaPeticion) < 2) {
        semilla++;
    }
    // The search has used up the draw, so the seed is set again for Golpear to get the value just
    // found.
    PonerSemillaAleatorio(semilla);
    cuerpo->Golpear();
    const int32_t espera = cuerpo->DarEspera();
    ASSERT_GE(espera, 2);
    cuerpo->Actualizar();
    // The second request comes after one tick has passed. The remaining wait must then be one less
    // than the first; a request that drew again would start it anew.
    cuerpo->Golpear();
    EXPECT_EQ(cuerpo->DarEspera(), espera - 1) << "the first wait goes on";
    // Tick 1 has already passed above. With a wait of 3, ticks 2 and 3 must still show the idle
    // and the update after the loop, the fourth, starts the stroke.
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
    // Each request here would leave a trace if it were accepted: another state or animation, a
    // pending gesture, the loaded weapon or the hidden mark. The checks below look for each of
    // them.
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
    // The base death needs no animation, so it finishes at once even in the middle of another
    // death.
    cuerpo->Morir();
    EXPECT_NE(unidad->DarFlags() & FLAG_UNIDAD_MUERTE_TERMINADA, 0u) << "death is never refused";
}

TEST_F(CuerpoUnidadTest, TheBaseRequestsTellTheBehaviourAndGoBackToIdle) {
    CUnidad* unidad = Soldado();
    CCuerpoGestos* cuerpo = Cuerpo(unidad);
    // The gesture body does not override these requests, so the base versions run: they change the
    // flags at once, with no wait and no animation.
    const CComportamientoUnidad* comportamiento = unidad->DarComportamiento();
    cuerpo->Cargar();
    EXPECT_NE(comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_ARMA_CARGADA, 0u) << "loaded";
    cuerpo->Descargar();
    EXPECT_EQ(comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_ARMA_CARGADA, 0u) << "discharged";
    // Crouching does two things in the base: it marks the soldier as crouched and also leaves the
    // weapon loaded, which the discharge just before had cleared.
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
    // The model has both REPOSO_E and REPOSO_E2, so a count of 1 also shows that the second is not
    // reached just because it exists. With 0 no variant may appear at all.
    for (const Caso& c : {Caso{1, "REPOSO_E"}, Caso{0, nullptr}}) {
        definicion->repososE = c.cuenta;
        CCuerpoGestos* cuerpo = Cuerpo(Soldado());
        cuerpo->PonerReposo();
        std::string vista;
        // The timer starts from a draw bounded by kTicksVariante, so this many updates are enough
        // for it to run out whatever the draw was. The loop stops at the first variant seen.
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
    // Played by name to skip the timer, then marked as watched by the next call. That mark is what
    // makes the idle asked for afterwards wait instead of cutting the variant.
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
    // The pending stroke must survive the change of posture. The idle is played without looping,
    // so it does not go on round while a gesture is due.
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
    // If the second call saved the shadow again it would keep the highlighted one as the one to go
    // back to. Only the first call of a tick may save.
    cuerpo->Resaltar(2);
    EXPECT_EQ(cuerpo->DarSombraGuardada(), 4);
    EXPECT_EQ(cuerpo->DarSombra(), 4) << "3 + 1";
    cuerpo->Actualizar();
    EXPECT_EQ(cuerpo->DarSombra(), 4);
    const auto* grafico = dynamic_cast<prueba::CObjetoGraficoRegistro*>(cuerpo->DarGrafico());
    ASSERT_NE(grafico, nullptr);
    // The model must have received the shadow too; the body's own number alone would not show it.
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
    // Each bit alone changes nothing; only the two together freeze the shadow. Deselecting then
    // goes from 4 to 3 in the first three cases and is refused in the last, where the shadow stays
    // at 4.
    for (const Caso& c : {Caso{0, 4}, Caso{DEPURACION_ACTIVA, 4}, Caso{0x10000, 4},
                          Caso{DEPURACION_ACTIVA | 0x10000, 3}}) {
        CUnidad* unidad = Soldado();
        CCuerpoGestos* cuerpo = Cuerpo(unidad);
        cuerpo->PonerSeleccionada(true);
        // Saved while selected and before the mode is set, so the file is alike in all cases and
        // only the load differs. Under both bits the loaded body takes the definition's 3 in place
        // of the selected 4.
        ASSERT_EQ(Pasar(cuerpo, unidad, true), 0);
        CModoDepuracion modo(c.depuracion);
        mundo.PonerModoJuego(&modo);
        cuerpo->PonerSeleccionada(false);
        EXPECT_EQ(cuerpo->DarSombra(), c.seleccionada == 4 ? 3 : 4) << "refused under the bits";
        CCuerpoGestos cargado;
        ASSERT_EQ(Pasar(&cargado, unidad, false), 0);
        EXPECT_EQ(cargado.DarSombra(), c.seleccionada) << c.depuracion;
        // The mode lives only for this turn of the loop, so the world must let go of it before the
        // turn ends.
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
        // The tick that starts the stroke leaves its clock at 0 and not at kTick, so the first
        // frame of the gesture is not skipped.
        EXPECT_EQ(cuerpo->DarReloj(), salto ? 0u : antes + kTick) << ticks;
    }
    EXPECT_EQ(cuerpo->DarEstado(), ESTADO_CUERPO_ATACAR);
}

// --- water ring ---

TEST_F(CuerpoUnidadTest, ATroopOfNineInWaterEmitsRingsSizedByItsNumber) {
    mundo.PonerEscenarioVisual(&registro);
    for (int x = 0; x < kLado; x++) {
        // Only the row of cells at z = 5 is water. That lets the test take the soldier out of it
        // by changing z alone.
        PonerTerreno(x, 5, ORILLA);
    }
    std::vector<CUnidad*> soldados;
    for (int i = 0; i < 9; i++) {
        soldados.push_back(Soldado("SOLDADO", 1.5f + static_cast<float>(i), 5.5f));
    }
    // Only the first of the nine has a body here; the others are there for the size of the troop,
    // which sets the ring's step.
    CCuerpoGestos* cuerpo = Cuerpo(soldados[0], &registro);
    cuerpo->PonerAndar();
    cuerpo->Actualizar();
    ASSERT_EQ(registro.efectos.emisiones.size(), 1u);
    EXPECT_FLOAT_EQ(registro.efectos.emisiones[0].paso, 0.1f * 1.0f);
    // The ring of each soldier hangs from one shared by the troop, and the troop's body makes that
    // one when the first soldier needs it.
    const int32_t maestra = tropa->DarCuerpoDepuracion()->DarOndaAgua().id;
    EXPECT_NE(maestra, 0) << "the troop body starts the shared ring when a soldier asks";
    EXPECT_EQ(registro.efectos.emisiones[0].maestra, maestra);
    const int32_t onda = cuerpo->DarOndaAgua().id;
    EXPECT_FLOAT_EQ(registro.efectos.intensidad[onda], 0.8f);

    // With the state annulled the ring is still emitted, but with a step of 0 and half the
    // intensity, 0.4 in place of 0.8.
    cuerpo->AnularEstado();
    cuerpo->Actualizar();
    EXPECT_FLOAT_EQ(registro.efectos.emisiones.back().paso, 0.0f) << "state 14 makes no ring";
    EXPECT_FLOAT_EQ(registro.efectos.intensidad[onda], 0.4f);

    // Hiding and leaving the water are different: a hidden soldier emits nothing and keeps its
    // ring, while one on dry ground gives the ring back and its handle returns to 0.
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
    // Made as a carried body for the same soldier. It is not updated by the test, so the frames
    // compared below can only come from the carrier's own update.
    CCuerpoGestos* halcon = Cuerpo(explorador, nullptr, true);
    portador->PonerCuerpoFamiliar(halcon);
    portador->PonerAndar();
    for (int tick = 0; tick < 12; tick++) {
        portador->Actualizar();
        EXPECT_STREQ(halcon->DarNombreAnimacion(), "ANDAR") << tick;
        EXPECT_EQ(halcon->DarFrameActual(), portador->DarFrameActual()) << tick;
    }
    portador->PonerReposo();
    // The falcon keeps its last followed animation while the carrier plays an idle variant.
    portador->ReproducirPorNombre("REPOSO_E", false, false, false, false);
    portador->Actualizar();
    EXPECT_STREQ(halcon->DarNombreAnimacion(), "ANDAR") << "a variant is not followed";
}

// --- the corpse ---

TEST_F(CuerpoUnidadTest, CorpsesAreLeftOnlyWhereTheyMayBe) {
    mundo.PonerEscenarioVisual(&registro);
    // Only cell (7, 7) is meadow. All soldiers stand at z = 7.5, so x alone decides: 7.5 falls on
    // the meadow and 5.5 does not.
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
        // The death is finished in all the cases; only the corpse depends on the place, the type
        // and the carrier.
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
    // Takes both sides of each limit: 0 to 27 are bodies of soldiers, 28 and 29 are bodies but not
    // of soldiers, and -1 and 30 make nothing. The second factory must answer null for 28 and 29
    // although the first accepts them.
    const Caso casos[] = {{-1, false, false}, {0, true, true},   {17, true, true},
                          {27, true, true},   {28, true, false},  {29, true, false},
                          {30, false, false}};
    for (const Caso& c : casos) {
        std::unique_ptr<CCuerpo> cuerpo(CrearCuerpo(c.tipo));
        EXPECT_EQ(cuerpo != nullptr, c.cuerpo) << c.tipo;
        if (cuerpo) {
            EXPECT_EQ(cuerpo->DarTipo(), c.tipo);
            // The factory only builds the object: the caller owns it and must still call Init
            // before use.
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
    // Walks a few ticks before saving so that the clock and the frame are not at their starting
    // values; a field left out of the save would otherwise pass unnoticed.
    cuerpo->PonerAndar();
    for (int tick = 0; tick < 5; tick++) {
        cuerpo->Actualizar();
    }
    cuerpo->PonerTinte(3);
    ASSERT_EQ(Pasar(cuerpo, unidad, true), 0);
    const auto guardado = prueba::Leer(ruta);
    CCuerpoGestos cargado;
    ASSERT_EQ(Pasar(&cargado, unidad, false), 0);
    // The reached clock is worked out on loading as one tick less than the clock, so the loaded
    // body still has that last tick's stretch before it.
    EXPECT_EQ(cargado.DarRelojAlcanzado(), cargado.DarReloj() - kTick);
    EXPECT_EQ(cargado.DarEstado(), ESTADO_CUERPO_ANDAR);
    EXPECT_EQ(cargado.DarTinte(), 3);
    EXPECT_EQ(cargado.DarUnidad(), unidad);
    ASSERT_EQ(Pasar(&cargado, unidad, true), 0);
    // Comparing whole files covers each saved field, including those this test does not read one
    // by one.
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
    // Lets idle variants come up during the script, so their timer and draws are compared as well.
    definicion->repososE = 2;
    // A hitched, smoking walker that burns: what is only drawn must decide nothing.
    definicion->flags2 |= FLAG_RASTRO_HUMO_MIENTRAS_ANDA;
    Enganche(definicion, "rueda");
    // Plays one fixed script with a new soldier and the same seed. Both runs must take the same
    // draws; anything drawn by the visual side from the game's generator would show in the final
    // seed.
    auto guion = [&](IEscenarioVisual* escenario) {
        PonerSemillaAleatorio(4242);
        mundo.PonerEscenarioVisual(escenario);
        CUnidad* unidad = Soldado();
        CCuerpoGestos* cuerpo = Cuerpo(unidad, escenario);
        for (int tick = 0; tick < 200; tick++) {
            switch (tick) {
            case 0: cuerpo->PonerReposo(); break;
            case 20:
                cuerpo->PonerAndar();
                unidad->DarMovimiento()->PonerEstado(MOVIMIENTO_AVANZANDO);
                break;
            case 30: cuerpo->PonerFuego(1.0f); break;
            case 60:
                cuerpo->Golpear();
                unidad->DarMovimiento()->PonerEstado(MOVIMIENTO_PARADO);
                break;
            case 100: cuerpo->PonerReposo(); break;
            // Leaves 50 ticks for the death, enough for it to finish, so the end of the body is
            // part of what is compared.
            case 150: cuerpo->MorirCayendo(); break;
            default: break;
            }
            if (tick >= 20 && tick < 60) {
                // Moves 0.05 a tick from 5.5, reaching 7.45 at tick 59, so the drawn run has real
                // movement to interpolate while the trail smokes.
                unidad->Colocar(5.5f + 0.05f * static_cast<float>(tick - 20), 5.5f);
            }
            cuerpo->Actualizar();
            // Three frames between ticks in both runs. They may place models and start effects but
            // must leave no mark on the state, the draws or the save.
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
    // The headless run goes first and sets what the drawn one must match. The checks on the
    // recorder then prove that the second run really drew, as two equal runs that drew nothing
    // would prove little.
    const TResultadoGuion sinDibujo = guion(nullptr);
    const TResultadoGuion dibujado = guion(&registro);
    EXPECT_FALSE(registro.objetos.empty());
    EXPECT_EQ(registro.efectos.lanzados.size(), 2u) << "the fire and the trail were drawn";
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
    // Both kinds draw the weapon alike but end differently: type 11 goes on to the armed idle,
    // type 7 stays on the last frame. Sheathing is therefore tried only on type 11.
    for (const Caso& c : {Caso{11, true}, Caso{7, false}}) {
        CCuerpoReglas* cuerpo = CuerpoReglas(c.tipo);
        CUnidad* unidad = cuerpo->DarUnidad();
        cuerpo->PonerReposo();
        cuerpo->Desenfundar();
        EXPECT_EQ(cuerpo->DarEstadoPendiente(), ESTADO_CUERPO_DESENFUNDAR) << c.tipo;
        // Losing the loop is how a pending drawing gets its turn: the running cycle comes to an
        // end, and that end starts the drawing.
        EXPECT_EQ(cuerpo->DarFlags() & FLAG_CUERPO_BUCLE, 0u) << "the idle plays to its end";
        // The idle started at a random frame: it ends within one cycle.
        const int ticks = Hasta(cuerpo, ESTADO_CUERPO_DESENFUNDAR);
        EXPECT_GT(ticks, 0) << c.tipo;
        EXPECT_LE(ticks, 990 / kTick + 1) << c.tipo;
        EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_REPOSO_DESENFUNDANDO);
        EXPECT_EQ(cuerpo->DarFlags() & FLAG_CUERPO_ATRAS, 0u);
        // Asking for the idle in the middle of the drawing must change nothing;
        // RefusaCicloDesenfundando turns it away.
        cuerpo->PonerReposo();
        EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_REPOSO_DESENFUNDANDO) << "refused meanwhile";
        // One update more than the ticks the animation lasts, so the last one is the tick that
        // sees the end and sets the weapon ready on both the soldier and its behaviour.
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
        // Like the drawing, it first waits for the idle cycle to end. It then takes the same
        // animation backwards, so its length is also 396 and its end clears both marks that the
        // drawing set.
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
        // A pointer to the base method still reaches the override of CCuerpoReglas, as the call is
        // virtual.
        void (CCuerpoUnidad::*peticion)();
        int32_t estado;
        int preparadas, descargadas, golpes;
        bool agachado;  // still crouched after the gesture
    };
    // The soldier starts crouched in all four. A discharge of type 2 stands it up, while type 27
    // stays crouched after the same gesture, and neither shooting nor loading changes it.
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
        // The gestures all play the 330 animation of the harness, so this many updates reach the
        // tick that ends any of them.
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
    // Both have the same bit set in the behaviour and make the same request. Type 6 turns the shot
    // into a stroke, while type 27 shoots as usual, which shows that the type decides.
    for (int32_t tipo : {6, 27}) {
        CCuerpoReglas* cuerpo = CuerpoReglas(tipo);
        CComportamientoUnidad* comportamiento = cuerpo->DarUnidad()->DarComportamiento();
        comportamiento->PonerFlags(comportamiento->DarFlags() | 0x10);
        cuerpo->Disparar();
        ASSERT_GT(Hasta(cuerpo, ESTADO_CUERPO_ATACAR), 0);
        const bool golpe = tipo == 6;
        EXPECT_EQ(cuerpo->DarAnimacionActual(), golpe ? ANIM_ATAQUE_1 : ANIM_DISPARAR) << tipo;
        // The stroke carries no end flag, so nothing is done when its animation finishes; the
        // ordinary shot does carry it.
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
    // In spite of its name, this mark is on while the soldier lies hidden. It is set when lying
    // down ends and cleared when standing up ends, so a soldier caught halfway does not count as
    // hidden.
    EXPECT_EQ(unidad->DarFlags() & FLAG_UNIDAD_MARCA_VISIBLE, 0u) << "not before it lies";
    for (int tick = 0; tick <= 462 / kTick; tick++) {
        cuerpo->Actualizar();
    }
    EXPECT_NE(unidad->DarFlags() & FLAG_UNIDAD_MARCA_VISIBLE, 0u);

    cuerpo->Descubrirse();
    ASSERT_GT(Hasta(cuerpo, ESTADO_CUERPO_DESCUBRIRSE), 0);
    // The model lists no animation for this number, yet it takes the 462 of TUMBAR: standing up is
    // lying down played backwards.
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
        bool negativo;  // the movement turns to the right
        int32_t animacion;
        bool atras;
    };
    // The sign of the height gives the direction on the ladder, backwards when going down. A
    // height of only 0.08 is too little to climb and the ordinary walk is used. The last two cases
    // turn without climbing, one to each side.
    const Caso casos[] = {
        {true, 1.0f, false, false, ANIM_SUBIR_ESCALA, false},
        {true, -1.0f, false, false, ANIM_SUBIR_ESCALA, true},
        {true, 0.08f, false, false, ANIM_ANDAR, false},
        {false, 1.0f, true, false, ANIM_ANDAR_GIRO_IZQ, false},
        {false, 1.0f, true, true, ANIM_ANDAR_GIRO_DCHA, false},
    };
    for (const Caso& c : casos) {
        CCuerpoReglas* cuerpo = CuerpoReglas(5);
        CUnidad* unidad = cuerpo->DarUnidad();
        CMovimientoUnidad* movimiento = Girando(unidad, c.negativo);
        // The height is relative to the soldier, so the target is its own y plus the case's rise:
        // 1 above, 1 below or almost level.
        movimiento->PonerEscalada(c.escalando);
        movimiento->PonerAlturaObjetivo(unidad->DarPosicion3D().y + c.subida);
        movimiento->PonerGiroGradual(c.giro);
        cuerpo->PonerAndar();
        EXPECT_EQ(cuerpo->DarAnimacionActual(), c.animacion) << c.subida;
        EXPECT_EQ((cuerpo->DarFlags() & FLAG_CUERPO_ATRAS) != 0, c.atras) << c.subida;
        EXPECT_EQ(cuerpo->DarEstado(), ESTADO_CUERPO_ANDAR);
        const bool sube = c.animacion == ANIM_SUBIR_ESCALA;
        // On the ladder the walk is also left pending, to go on after the climbing cycle; an
        // ordinary walk leaves nothing pending.
        EXPECT_EQ(cuerpo->DarEstadoPendiente(), sube ? ESTADO_CUERPO_ANDAR : ESTADO_CUERPO_NINGUNO);
        EXPECT_NE(cuerpo->DarFlags() & FLAG_CUERPO_BUCLE, 0u) << "no cycle is cut short";
    }
}

TEST_F(CuerpoUnidadTest, TurningOnTheSpotIsNotWatched) {
    for (bool negativo : {false, true}) {
        CCuerpoReglas* cuerpo = CuerpoReglas(4);
        Girando(cuerpo->DarUnidad(), negativo);
        cuerpo->PonerAndar();
        cuerpo->DarMediaVuelta();
        EXPECT_EQ(cuerpo->DarEstado(), ESTADO_CUERPO_GIRAR);
        EXPECT_EQ(cuerpo->DarAnimacionActual(), negativo ? ANIM_GIRO_180_DCHA : ANIM_GIRO_180_IZQ);
        // With no sequence flag the end of the turn starts nothing, so the body keeps this state
        // until someone asks for another posture, even 30 ticks later.
        EXPECT_EQ(cuerpo->DarFlags() & FLAG_CUERPO_SECUENCIA, 0u);
        for (int tick = 0; tick < 30; tick++) {
            cuerpo->Actualizar();
        }
        EXPECT_EQ(cuerpo->DarEstado(), ESTADO_CUERPO_GIRAR) << "until the next posture";
    }
}

TEST_F(CuerpoUnidadTest, BrakingAtOnceOrAfterAWaitEndsInThePendingPosture) {
    for (bool corre : {false, true}) {
        CCuerpoReglas* cuerpo = CuerpoReglas(8);
        // The troop is shared by both turns of the loop, so the running flag is set or cleared
        // outright each time. Only a running troop has a braking animation of its own; a walking
        // one keeps ANDAR.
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
        // The wait must stay as it was. A second brake that drew again could put off the stop each
        // time it was asked for.
        cuerpo->Frenar(true);
        EXPECT_EQ(cuerpo->DarEspera(), espera) << "refused while pending";
        EXPECT_EQ(cuerpo->DarEstadoPendiente(), ESTADO_CUERPO_FRENAR);
        // Uses the same count as other requests: a wait of w starts the brake on tick w + 1. From
        // then on the pending state holds the posture to return to, here the walk, and is emptied
        // when that resumes.
        ASSERT_EQ(Hasta(cuerpo, ESTADO_CUERPO_FRENAR), espera + 1);
        EXPECT_EQ(cuerpo->DarEstadoPendiente(), ESTADO_CUERPO_ANDAR);
        ASSERT_GT(Hasta(cuerpo, ESTADO_CUERPO_ANDAR), 0);
        EXPECT_EQ(cuerpo->DarAnimacionActual(), ANIM_ANDAR);
        EXPECT_EQ(cuerpo->DarEstadoPendiente(), ESTADO_CUERPO_NINGUNO);
    }
}

TEST_F(CuerpoUnidadTest, AMachineDiesOnItsWreckedMeshAndLeavesItsCorpseAtTheEnd) {
    // One visual definition gives the machine two looks from the same object: entero while it
    // works and ruina once destroyed. Dying must change the mesh as well as the animation.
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
    // Dying twice must not start the animation again; the tick count below is measured from the
    // first death and would still hold only if the state is left alone.
    cuerpo->Morir();
    EXPECT_EQ(cuerpo->DarEstado(), ESTADO_CUERPO_MORIR);
    int ticks = 0;
    while (!(unidad->DarFlags() & FLAG_UNIDAD_MUERTE_TERMINADA) && ticks < 100) {
        cuerpo->Actualizar();
        ticks++;
    }
    EXPECT_EQ(ticks, 528 / kTick + 1);
}

// --- hitched models ---

TEST_F(CuerpoUnidadTest, HitchesKeepTheirWholeNamesAndAFailedModelKeepsItsRecord) {
    // The longest name the field can carry, so a shorter buffer anywhere on the way to the scene
    // would cut it and the search in the recorder would fail.
    const std::string largo(kLongitudTextoDefinicion - 1, 'C');
    Enganche(definicion, largo);
    Enganche(definicion, "perdido");
    // Makes the recorder refuse this model. The hitch must keep its place in the list with no
    // graphic and an identifier of -1, so the others do not change their index.
    registro.faltan.insert("perdido");
    mundo.PonerEscenarioVisual(&registro);
    CUnidad* unidad = Soldado();
    // The flag and the number of hitches must be the same with and without a scene, as both belong
    // to the game's state; only the graphic differs.
    for (IEscenarioVisual* escenario : {static_cast<IEscenarioVisual*>(nullptr),
                                        static_cast<IEscenarioVisual*>(&registro)}) {
        CCuerpoGestos* cuerpo = Cuerpo(unidad, escenario);
        ASSERT_EQ(cuerpo->DarEnganches().size(), 2u);
        EXPECT_NE(cuerpo->DarFlags() & FLAG_CUERPO_ENGANCHES, 0u) << "alike drawn or not";
        EXPECT_EQ(cuerpo->DarEnganches()[0].grafico != nullptr, escenario != nullptr);
        EXPECT_EQ(cuerpo->DarEnganches()[1].grafico, nullptr);
        EXPECT_EQ(cuerpo->DarEnganches()[1].idGrafico, -1);
    }
    EXPECT_NE(std::find(registro.modelos.begin(), registro.modelos.end(), largo),
              registro.modelos.end())
        << "a name as long as the definition holds is asked for whole";

    CCuerpoGestos* cuerpo = cuerpos.back().get();
    ASSERT_EQ(Pasar(cuerpo, unidad, true), 0);
    // Read before the model is released, because that empties the list. The save above comes first
    // for the same reason.
    const int32_t id = cuerpo->DarEnganches()[0].idGrafico;
    cuerpo->LiberarModelo();
    EXPECT_EQ(registro.Objeto(id), nullptr) << "the hitch's instance goes with the body";
    EXPECT_TRUE(cuerpo->DarEnganches().empty());
    // The loaded body takes its scene from the world, which was given the recorder at the start of
    // the test; that is why its first hitch has a graphic again.
    CCuerpoGestos cargado;
    ASSERT_EQ(Pasar(&cargado, unidad, false), 0);
    ASSERT_EQ(cargado.DarEnganches().size(), 2u) << "a load hitches the models again";
    EXPECT_NE(cargado.DarEnganches()[0].grafico, nullptr);
    cargado.LiberarModelo();
    mundo.PonerEscenarioVisual(nullptr);
}

TEST_F(CuerpoUnidadTest, HitchesFollowTheirAnchorAndFaceTheirReferencePoint) {
    tropa->Colocar(CrearVector2D(10.0f, 10.0f), false);
    tropa->PonerOrientacion(kPi / 2.0f, false);
    PonerFilas(1, 2);
    CUnidad* delante = Soldado("SOLDADO", 3.0f, 8.0f);
    tropa->DarFila(0)->DarIdsUnidades()[1] = delante->DarHandle();
    // Only the first place is moved. The second keeps the troop's (10, 10), and the two places
    // give the row its direction.
    tropa->DarFila(0)->DarPosiciones()[0] = CrearVector2D(7.0f, 4.0f);
    // The ground rises under the troop's reference point only.
    constexpr float kAltura = 3.0f;
    ASSERT_EQ(mundo.DarAlturasTerreno().Init(kLado, kLado), 0);
    mundo.DarAlturasTerreno().PonerAlturaCasilla(10, 11, kAltura);
    // The row runs from (7, 4) to (10, 10); its heading is a quarter turn off that, (-6, 3)
    // normalised, and turns the offset (1, 0) of a place's hitch.
    const TVector2D fila = CrearVector2D(-6.0f, 3.0f).Escalar(1.0f / std::sqrt(45.0f));
    struct Caso {
        const char* nombre;
        bool puesto;
        int32_t columna;
        TVector2D referencia;  // with the offset (1, 0) turned by the troop's or the row's heading
        float altura;          // of the ground there
    };
    // With a row heading of about (-0.894, 0.447), the soldier in column 1 gives (2.106, 8.447):
    // its own position counts and not that of its place. An empty place gives (6.106, 4.447) from
    // the place itself. Column 5 is outside a row of two, so the troop's position is used, giving
    // (9.106, 10.447).
    const Caso casos[] = {
        {"the troop", false, 0, CrearVector2D(10.0f, 11.0f), kAltura},
        {"a place's soldier", true, 1, CrearVector2D(3.0f, 8.0f).Sumar(fila), 0.0f},
        {"an empty place", true, 0, CrearVector2D(7.0f, 4.0f).Sumar(fila), 0.0f},
        {"a place the troop lacks", true, 5, CrearVector2D(10.0f, 10.0f).Sumar(fila), 0.0f},
    };
    for (const Caso& c : casos) {
        char tipo[32];
        // The 10 separates the first case from the third, which have the same column. Each case
        // needs its own type because hitches belong to the definition and would pile up on a
        // shared one.
        std::snprintf(tipo, sizeof tipo, "CARRO_%d", c.columna + (c.puesto ? 10 : 0));
        TEnganche* enganche = Enganche(Definicion(tipo, "soldado"), "caballo");
        enganche->posicion[0] = 1.0f;
        enganche->refPos[0] = 1.0f;
        enganche->refUnidadPuesta = c.puesto;
        enganche->refUnidad[1] = c.columna;
        CUnidad* unidad = Soldado(tipo);
        CCuerpoGestos* cuerpo = Cuerpo(unidad, &registro);
        cuerpo->Actualizar();
        const TEngancheCuerpo& hecho = cuerpo->DarEnganches().at(0);
        // The anchor (1, 0) ahead of the soldier turned by the troop's heading.
        EXPECT_NEAR(hecho.posicionActual.x, 5.5f, 1e-5f) << c.nombre;
        EXPECT_NEAR(hecho.posicionActual.z, 6.5f, 1e-5f) << c.nombre;
        const float dx = c.referencia.x - 5.5f;
        const float dz = c.referencia.z - 6.5f;
        // The angle goes from the anchor to the reference point and not from the soldier. For the
        // troop both differences are 4.5, which gives an eighth of a turn; the rise of 3 over a
        // distance of 6.364 gives a tilt of about 0.44.
        EXPECT_NEAR(hecho.anguloActual, std::atan2(dz, dx), 1e-5f) << c.nombre;
        EXPECT_NEAR(hecho.inclinacionActual, std::atan2(c.altura, std::sqrt(dx * dx + dz * dz)),
                    1e-5f)
            << c.nombre;
        cuerpo->ActualizarInterpolado(0.5f, 0.5f);
        auto* grafico = static_cast<prueba::CObjetoGraficoRegistro*>(hecho.grafico);
        EXPECT_NEAR(grafico->posicion.z, 6.0f, 1e-5f) << "halfway from where it was loaded";
    }
}

TEST_F(CuerpoUnidadTest, HitchesShowAndHideWithTheSoldier) {
    Enganche(definicion, "rueda");
    CUnidad* unidad = Soldado();
    CCuerpoGestos* cuerpo = Cuerpo(unidad, &registro);
    const IObjetoGrafico* rueda = cuerpo->DarEnganches().at(0).grafico;
    EXPECT_FALSE(rueda->EstaVisible()) << "hidden as the body is until its first frame";
    // Goes back to shown after hiding, so a hitch that could only be hidden once would be caught.
    for (bool visible : {true, false, true}) {
        unidad->PonerVisible(visible);
        cuerpo->ActualizarInterpolado(0.5f, 0.5f);
        EXPECT_EQ(cuerpo->DarGrafico()->EstaVisible(), visible);
        EXPECT_EQ(rueda->EstaVisible(), visible);
    }
}

TEST_F(CuerpoUnidadTest, APlacedSoldierIsDrawnWhereItStandsHoweverManyTicksPassedUndrawn) {
    CUnidad* unidad = Soldado();
    CCuerpoGestos* cuerpo = Cuerpo(unidad, &registro);
    const auto* grafico = static_cast<prueba::CObjetoGraficoRegistro*>(cuerpo->DarGrafico());
    ASSERT_NE(grafico, nullptr);
    // Put in place as a game's start does, then ticks with no frame between them: the model
    // must still come to the new place at the first frame.
    unidad->Colocar(8.5f, 3.5f);
    for (int tick = 0; tick < 3; tick++) {
        cuerpo->Actualizar();
    }
    // The mark is cleared by the ticks even though no frame has drawn the move. The body must
    // therefore remember on its own that the model is still to be placed.
    EXPECT_EQ(unidad->DarMarcasVista() & MARCA_VISTA_MOVIDA, 0u)
        << "the saved mark is the tick's, drawn or not";
    cuerpo->ActualizarInterpolado(0.25f, 0.75f);
    EXPECT_FLOAT_EQ(grafico->posicion.x, 8.5f);
    EXPECT_FLOAT_EQ(grafico->posicion.z, 3.5f);
    const int colocaciones = grafico->colocaciones;
    cuerpo->ActualizarInterpolado(0.5f, 0.5f);
    // No new placement is recorded for a soldier that has not moved since it was drawn, which
    // saves the work in each frame.
    EXPECT_EQ(grafico->colocaciones, colocaciones) << "at rest once drawn there";

    // A walker between two ticks is drawn part way and stays interpolated.
    unidad->Colocar(9.5f, 3.5f);
    cuerpo->Actualizar();
    cuerpo->ActualizarInterpolado(0.25f, 0.75f);
    // The first weight belongs to the new position and the second to the old: 0.25 x 9.5 + 0.75 x
    // 8.5 = 8.75.
    EXPECT_FLOAT_EQ(grafico->posicion.x, 8.75f);
    EXPECT_NE(unidad->DarMarcasVista() & MARCA_VISTA_MOVIDA, 0u);
}

// --- the fire and the smoke trail ---

TEST_F(CuerpoUnidadTest, AWantedFireIsMadeInTheFrameFollowsTheSoldierAndComesBackWhenSpent) {
    CUnidad* unidad = Soldado();
    CCuerpoGestos* cuerpo = Cuerpo(unidad, &registro);
    prueba::CGestorEfectosRegistro& efectos = registro.efectos;
    cuerpo->ActualizarInterpolado(0.5f, 0.5f);
    EXPECT_TRUE(efectos.lanzados.empty()) << "no fire unless burning is wanted";

    // Only records the wish. The effect is made by the drawn frame, so a headless body can burn
    // without any effect.
    cuerpo->PonerFuego(1.0f);
    // With no free effects the launch fails and the handle stays at 0, but the wish remains, so a
    // later frame tries again.
    efectos.libres = 0;
    cuerpo->ActualizarInterpolado(0.5f, 0.5f);
    EXPECT_EQ(cuerpo->DarFuego().id, 0) << "a spent pool is tried again in a later frame";
    efectos.libres = 1000;
    cuerpo->ActualizarInterpolado(0.5f, 0.5f);
    cuerpo->ActualizarInterpolado(0.75f, 0.25f);
    ASSERT_EQ(efectos.lanzados.size(), 1u) << "a live fire is kept";
    const int32_t id = efectos.lanzados[0].id;
    EXPECT_EQ(efectos.lanzados[0].tipo, kEfectoFuegoConHumoNegro);
    EXPECT_EQ(efectos.lanzados[0].prioridad, kPrioridadEfectoCuerpo);
    EXPECT_EQ(cuerpo->DarFuego().id, id);
    ASSERT_EQ(efectos.configuraciones[id].size(), 2u) << "the fire's and the smoke's blocks";
    EXPECT_EQ(efectos.configuraciones[id][0].numero, 9);
    EXPECT_FLOAT_EQ(efectos.configuraciones[id][0].valores[2], 1.5f);
    EXPECT_EQ(efectos.configuraciones[id][1].numero, 7);
    EXPECT_FLOAT_EQ(efectos.configuraciones[id][1].valores[2], 0.6f);
    EXPECT_TRUE(efectos.EstaRegistrado(cuerpo->DarFuego()));
    EXPECT_FLOAT_EQ(efectos.colocado[id].y, unidad->DarPosicion3D().y + 0.7f);
    EXPECT_FLOAT_EQ(efectos.intensidad[id], 0.0f) << "the machine gives its intensity";

    unidad->Colocar(6.5f, 5.5f);
    cuerpo->Actualizar();
    // The soldier is already at 6.5, but a tick places the fire where the soldier was when it
    // began.
    EXPECT_FLOAT_EQ(efectos.colocado[id].x, 5.5f) << "at the tick's start";
    EXPECT_TRUE(efectos.mostrado[id]);
    unidad->PonerVisible(false);
    cuerpo->Actualizar();
    EXPECT_FALSE(efectos.mostrado[id]) << "hidden with the soldier";

    // Ends the effect from the manager's side, as when it burns out by itself. The body must
    // notice that its handle is no longer live and launch another.
    efectos.Terminar(id);
    cuerpo->ActualizarInterpolado(0.5f, 0.5f);
    ASSERT_EQ(efectos.lanzados.size(), 2u) << "a spent fire comes back while burning is wanted";
    CEmisorSonidos* emisor = tropa->DarEmisor();
    ASSERT_NE(emisor, nullptr);
    // Two loops with different marks on the troop's emitter. Putting out the fire must stop only
    // the one marked 0x2.
    emisor->AnyadirSonido(CodigoSonido("MINC"), CrearVector2D(0.0f, 0.0f), 0, 0x2, false, 1.0f);
    emisor->AnyadirSonido(CodigoSonido("TPA1"), CrearVector2D(0.0f, 0.0f), 0, 0x1, false, 1.0f);
    cuerpo->QuitarFuego();
    EXPECT_EQ(efectos.liberados.back(), efectos.lanzados[1].id);
    EXPECT_FALSE(cuerpo->EsFuegoDeseado());
    EXPECT_FALSE(emisor->HaySonido(0x2)) << "the troop's burning loop stops";
    EXPECT_TRUE(emisor->HaySonido(0x1)) << "its other loops go on";
    // One more frame proves that the wish was dropped along with the effect; if it had stayed, a
    // third fire would be launched here.
    cuerpo->ActualizarInterpolado(0.5f, 0.5f);
    EXPECT_EQ(efectos.lanzados.size(), 2u);
}

TEST_F(CuerpoUnidadTest, AWalkerSmokesWhileShownAndMovingAndItsTrailStopsInWater) {
    definicion->flags2 |= FLAG_RASTRO_HUMO_MIENTRAS_ANDA;
    definicion->cantidadHumoRastro = 2.0f;
    // Five rows of one place, and the soldier is put in row 3, because the trail's size and
    // priority depend on the row.
    PonerFilas(5, 1);
    CUnidad* unidad = Soldado();
    unidad->PonerPuesto(3, 0);
    CCuerpoGestos* cuerpo = Cuerpo(unidad, &registro);
    prueba::CGestorEfectosRegistro& efectos = registro.efectos;
    cuerpo->ActualizarInterpolado(0.5f, 0.5f);
    EXPECT_TRUE(efectos.lanzados.empty()) << "a soldier standing in a still row raises none";

    // Moving is read from the movement's state, so the soldier need not change place for the trail
    // to start.
    unidad->DarMovimiento()->PonerEstado(MOVIMIENTO_AVANZANDO);
    cuerpo->ActualizarInterpolado(0.5f, 0.5f);
    ASSERT_EQ(efectos.lanzados.size(), 1u);
    const int32_t id = efectos.lanzados[0].id;
    EXPECT_EQ(efectos.lanzados[0].tipo, kEfectoHumoRastro);
    // Row 3 of 5 with an amount of 2: 3 x 2 x 2 / 4.
    EXPECT_EQ(efectos.lanzados[0].prioridad, 300);
    ASSERT_EQ(efectos.configuraciones[id].size(), 1u);
    EXPECT_FLOAT_EQ(efectos.configuraciones[id][0].valores[0], 3.0f);
    EXPECT_FLOAT_EQ(efectos.configuraciones[id][0].valores[1], 0.0f) << "no snow";
    const float y = unidad->DarPosicion3D().y;
    EXPECT_FLOAT_EQ(efectos.inicio[id].y, y + 0.1f);
    EXPECT_TRUE(efectos.mostrado[id]);
    EXPECT_TRUE(efectos.activo[id]);

    cuerpo->Actualizar();
    EXPECT_FLOAT_EQ(efectos.colocado[id].y, y + 0.1f);
    EXPECT_TRUE(efectos.activo[id]);
    EXPECT_TRUE(efectos.reinicios[id].empty()) << "an active trail goes on";
    // The cell under the soldier, who stands at (5.5, 5.5). Water stops the trail but keeps its
    // handle, and the next update restarts that same effect; only standing still gives it back.
    PonerTerreno(5, 5, ORILLA);
    cuerpo->Actualizar();
    EXPECT_FALSE(efectos.activo[id]) << "no smoke over water";
    cuerpo->Actualizar();
    EXPECT_EQ(efectos.reinicios[id].size(), 1u) << "a stopped trail starts again";
    unidad->DarMovimiento()->PonerEstado(MOVIMIENTO_PARADO);
    cuerpo->Actualizar();
    EXPECT_EQ(efectos.liberados, std::vector<int32_t>{id}) << "a soldier that stands";
    EXPECT_EQ(cuerpo->DarRastroHumo().id, 0);
}

// A rider's effects sit behind and above it.
class CCuerpoEfectoJinete : public CCuerpoGestos {
public:
    void ColocarEfecto(const TManejadorEfecto& efecto) override {
        // The offset is given for a heading of 0 and is turned with the rider; the height is not
        // affected by the turn.
        ColocarEfectoDesplazado(efecto, CrearVector3(-0.15f, 0.3f, 0.0f));
    }
};

TEST_F(CuerpoUnidadTest, EffectsArePlacedAtTheTicksStartWithAnOffsetTurnedByTheHeading) {
    struct Caso {
        bool jinete;
        float angulo;
        TVector3 esperado;
    };
    // A plain body puts the effect 0.1 above its own position. For the rider, -0.15 along the
    // heading gives x = 5.5 - 0.15 = 5.35 when it faces along x, and z = 5.35 after a quarter
    // turn.
    const Caso casos[] = {
        {false, kPi / 2.0f, CrearVector3(5.5f, 0.1f, 5.5f)},
        {true, 0.0f, CrearVector3(5.35f, 0.3f, 5.5f)},
        {true, kPi / 2.0f, CrearVector3(5.5f, 0.3f, 5.35f)},
    };
    for (const Caso& c : casos) {
        CUnidad* unidad = Soldado();
        unidad->PonerAngulo(c.angulo);
        std::unique_ptr<CCuerpoGestos> cuerpo;
        if (c.jinete) {
            cuerpo = std::make_unique<CCuerpoEfectoJinete>();
        } else {
            cuerpo = std::make_unique<CCuerpoGestos>();
        }
        ASSERT_EQ(cuerpo->Init("soldado", unidad, unidad->DarPosicion3D(), c.angulo, &registro,
                               false),
                  0);
        // Moved after Init, so a body that used the soldier's present position would place the
        // effect near 9.5 and fail.
        unidad->Colocar(9.5f, 9.5f);  // only the tick's start counts
        // An invented handle is enough: the recorder notes the place under its number without the
        // effect having been launched.
        const TManejadorEfecto efecto{77, kEfectoHumoRastro};
        cuerpo->ColocarEfecto(efecto);
        const TVector3& punto = registro.efectos.colocado[77];
        EXPECT_NEAR(punto.x, c.esperado.x, 1e-5f) << c.jinete << " " << c.angulo;
        EXPECT_NEAR(punto.y, unidad->DarPosicion3D().y + c.esperado.y, 1e-5f);
        EXPECT_NEAR(punto.z, c.esperado.z, 1e-5f) << c.jinete << " " << c.angulo;
    }
}

// --- the debug drawing ---

// A recording context whose view holds nothing when told so.
class CContextoVista : public CContextoGrabador {
public:
    // Answers the same for any point, so a case is either wholly in view or wholly out of it.
    bool EstaEnVista(const TVector3& /*punto*/) const override { return enVista; }
    bool enVista = true;
};

TEST_F(CuerpoUnidadTest, TheDebugDrawingMarksTheGoalTheSoldierItsFamiliarObstacleAndContainer) {
    constexpr uint32_t kNegro = 0xFF000000u;
    constexpr uint32_t kRojo = 0xFFFF0000u;
    constexpr uint32_t kBlanco = 0xFFFFFFFFu;
    constexpr uint32_t kAmarillo = 0xFFFFFF00u;
    Definicion("ESQUIVA", "soldado")->flags |= FLAG_ESQUIVABLE;
    Definicion("CONTIENE", "soldado")->flags |= FLAG_CONTENEDOR;
    // With the soldiers turned a quarter, this 1 ahead becomes one unit in z: the familiar is
    // marked at (5.5, 6.5).
    definicion->posicionFamiliar[0] = 1.0f;
    auto* torre = new COcupacionTorreAsalto;
    // The troop is tied to a tower at (2, 3), and the troop takes the occupation over. The mark
    // appears only for the type flagged as a container, though the soldiers of all cases belong to
    // this troop.
    torre->Acoplar(CrearVector2D(2.0f, 3.0f), 4);
    tropa->PonerOcupacion(torre);
    struct Caso {
        const char* tipo;
        bool enVista;
        bool llevado;
        int negros, rojos, blancos, amarillos, lineas;
    };
    // Out of view nothing is drawn for a plain soldier, while a carried body still gets its white
    // mark. The dodgeable type adds the four sides of its obstacle's box, and the container type
    // adds the yellow mark of the tower.
    const Caso casos[] = {
        {"SOLDADO", true, false, 1, 1, 0, 0, 0},
        {"SOLDADO", false, false, 0, 0, 0, 0, 0},
        {"SOLDADO", false, true, 0, 0, 1, 0, 0},
        {"ESQUIVA", true, false, 1, 1, 0, 0, 4},
        {"CONTIENE", true, false, 1, 1, 0, 1, 0},
    };
    for (const Caso& c : casos) {
        CUnidad* unidad = Soldado(c.tipo);
        unidad->PonerAngulo(kPi / 2.0f);
        unidad->DarMovimiento()->PonerPuntoObjetivo(CrearVector2D(7.0f, 8.0f));
        if (std::strcmp(c.tipo, "ESQUIVA") == 0) {
            auto* obstaculo = new CObstaculo;
            obstaculo->tipo = OBSTACULO_CAJA;
            obstaculo->centro = unidad->DarPosicion2D();
            obstaculo->mitadX = obstaculo->mitadZ = obstaculo->radio = 0.5f;
            // The identifier is taken from the table first and used both as the key and in the
            // obstacle, since the soldier finds its obstacle through that number.
            obstaculo->id = mundo.DarTablaObstaculos().DarSiguienteId();
            ASSERT_EQ(mundo.DarTablaObstaculos().Insertar(obstaculo->id, obstaculo), 0);
            unidad->PonerIdObstaculo(obstaculo->id);
        }
        CCuerpoGestos* cuerpo = Cuerpo(unidad, nullptr, c.llevado);
        CContextoVista contexto;
        contexto.enVista = c.enVista;
        cuerpo->DibujarDepuracion(&contexto);
        EXPECT_EQ(contexto.Contar(1, kNegro), c.negros) << c.tipo << c.enVista << c.llevado;
        EXPECT_EQ(contexto.Contar(1, kRojo), c.rojos) << c.tipo << c.enVista << c.llevado;
        EXPECT_EQ(contexto.Contar(1, kBlanco), c.blancos) << c.tipo << c.enVista << c.llevado;
        EXPECT_EQ(contexto.Contar(1, kAmarillo), c.amarillos) << c.tipo;
        EXPECT_EQ(contexto.Contar(2, kRojo), c.lineas) << c.tipo;
        for (const CContextoGrabador::TTrazo& trazo : contexto.DeTipo(1)) {
            // The colour tells what each mark stands for, so the expected centre is chosen by it:
            // black the goal, red the soldier, white the familiar and yellow the tower.
            const TVector3 centro =
                trazo.color == kNegro      ? CrearVector3(7.0f, 0.0f, 8.0f)
                : trazo.color == kRojo     ? CrearVector3(5.5f, 0.0f, 5.5f)
                : trazo.color == kBlanco   ? CrearVector3(5.5f, 0.0f, 6.5f)
                                           : CrearVector3(2.0f, 0.0f, 3.0f);
            EXPECT_NEAR(trazo.a.x, centro.x, 1e-5f) << c.tipo;
            EXPECT_NEAR(trazo.a.y, centro.y, 1e-5f) << c.tipo;
            EXPECT_NEAR(trazo.a.z, centro.z, 1e-5f) << c.tipo;
            EXPECT_FLOAT_EQ(trazo.b.x, trazo.color == kAmarillo ? 0.05f : 0.1f) << c.tipo;
        }
    }
}
