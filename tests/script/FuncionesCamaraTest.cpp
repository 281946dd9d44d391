// The cut-scene built-ins: the free camera and the camera's queue, the voice-overs with their
// synchronisation and the interrupt handle, and the world's cinematic loaded, played, asked and
// dropped. Without a game mode, a camera or a cinematic nothing happens.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/script/EscenaScriptPrueba.h"
#include "tests/script/FuncionesMundoPrueba.h"
#include "tests/script/LlamadaTablaPrueba.h"
#include "world/IReproductorCinematica.h"

namespace {

using prueba::CModoEscenaPrueba;

// A player that becomes ready only when the test sets lista, so the stage between loading and
// ready can be checked. It shares the base's destruction flag, which tells a test when the world
// has dropped it.
class CCinematicaLenta : public CCinematicaPrueba {
public:
    CCinematicaLenta(TDiario* diario, bool* destruida) : CCinematicaPrueba(diario, destruida) {}
    void Tocar() override { Anotar(diario, "tocar"); }
    bool EstaLista() const override { return lista; }
    int32_t Abrir(const char* fichero) override {
        // Journalled before the outcome is decided, so failed attempts leave a line too. Only
        // falta.cin fails, with the non-zero result the loader takes as an error.
        Anotar(diario, std::string("abrir ") + fichero);
        return std::strcmp(fichero, "falta.cin") == 0 ? 1 : 0;
    }
    bool lista = false;
};

// The players the maker of these tests hands out.
TDiario* diarioCinematicas = nullptr;
// The maker is a plain function without arguments, so the test hands it the journal and the flag
// through these two globals; both must be set before a player is made.
bool* destruidaCreada = nullptr;

IReproductorCinematica* CrearCinematicaLenta() {
    return new CCinematicaLenta(diarioCinematicas, destruidaCreada);
}

class FuncionesCamaraTest : public FuncionesMundoPrueba {
protected:
    void SetUp() override {
        FuncionesMundoPrueba::SetUp();
        // One journal for mode, camera and interface keeps their calls in a single order.
        modoEscena.diario = modoEscena.camaraGrabada.diario = modoEscena.escena.diario = &diario;
        mundo.PonerModoJuego(&modoEscena);
        diario.clear();
    }
    void TearDown() override {
        // The maker is installed globally; left in place, it would serve later tests with pointers
        // to the locals of a finished one.
        PonerCreadorReproductorCinematica(nullptr);
        FuncionesMundoPrueba::TearDown();
    }
    CValorScript Llamar(const char* nombre, std::vector<CValorScript> argumentos = {}) {
        return prueba::LlamarPorTabla(entorno, nombre, std::move(argumentos));
    }
    static std::vector<CValorScript> Reales(std::initializer_list<float> reales) {
        std::vector<CValorScript> valores;
        for (float real : reales) {
            valores.push_back(Real(real));
        }
        return valores;
    }
    // The journal written since the last call.
    TDiario Diario() {
        TDiario lineas;
        lineas.swap(diario);
        return lineas;
    }

    CModoEscenaPrueba modoEscena;
};

TEST_F(FuncionesCamaraTest, CameraCallsReachTheCameraAsTheScriptGaveThem) {
    // The camera takes ownership of the placement, so it is not deleted here.
    auto* colocacion = new TColocacionCamara;
    std::strcpy(colocacion->nombre, "Vado");
    colocacion->posicion = CrearVector3(1, 2, 3);
    colocacion->mira = CrearVector3(4, 5, 6);
    modoEscena.camaraGrabada.AnyadirColocacion(colocacion);
    // The direction is scaled to length one: (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8),
    // while a zero direction stays zero and one number too few makes no call. Trajectory numbers
    // are taken in fours, a point and a time: seven give one node and the last three are dropped,
    // eight give two, and three give an empty path that is still run. MirarAPunto makes three
    // camera calls, in the order listed. For EncolarTrayectoriaMirarEnteCamara the number 1 is
    // accepted as a flag.
    const struct {
        const char* funcion;
        std::vector<CValorScript> argumentos;
        TDiario diario;
    } casos[] = {
        {"MirarLibrePosDireccion", Reales({1, 2, 3, 0, 3, 4}),
         {"libre direccion (1 2 3) (0 0.6 0.8)"}},
        {"MirarLibrePosDireccion", Reales({1, 2, 3, 0, 0, 0}),
         {"libre direccion (1 2 3) (0 0 0)"}},
        {"MirarLibrePosDireccion", Reales({1, 2, 3, 0, 0}), {}},
        {"MirarLibrePosPunto", Reales({1, 2, 3, 4, 5, 6}), {"libre punto (1 2 3) (4 5 6)"}},
        {"MirarLibrePosOrientacion", Reales({1, 2, 3, 4, 5, 6}),
         {"libre orientacion (1 2 3) 4 5 6"}},
        {"MirarAPunto", Reales({7, 8}), {"modo 1", "mirar 7 8 0 1", "parar"}},
        {"PonerCamaraModoJuego", {}, {"modo 1"}},
        {"IntroducirTrayectoriaCamara", Reales({1, 2, 3, 4, 5, 6, 7}),
         {"recorrido 1 (1 2 3)@4", "ejecutar"}},
        {"IntroducirTrayectoriaCamara", Reales({1, 2, 3, 4, 5, 6, 7, 8}),
         {"recorrido 2 (1 2 3)@4 (5 6 7)@8", "ejecutar"}},
        {"IntroducirTrayectoriaCamara", Reales({1, 2, 3}), {"recorrido 0", "ejecutar"}},
        {"IntroducirPonerModoJuegoCamara", {Logico(false)}, {"encolar modo 0"}},
        {"IntroducirPuntoMiraCamara", Reales({1, 2, 3, 4}), {"punto mira (1 2 3) 4"}},
        {"IntroducirPuntoPosCamara", Reales({1, 2, 3, 4}), {"punto posicion (1 2 3) 4"}},
        {"EncolaTrayectoriaCamara", {Texto("Ruta"), Logico(true), Logico(false), Real(2), Real(3)},
         {"trayectoria Ruta 1 0 2 3"}},
        {"EncolarTrayectoriaMirarEnteCamara",
         {Texto("Ente"), Real(1), Logico(true), Real(2.5f), Real(3)},
         {"trayectoria ente Ente 1 1 2.5 3"}},
        {"EncolarMirarEnteCamara", {Texto("Centurion")}, {"mirar ente Centurion"}},
        {"EncolarColocarYMirarPunto", {Texto("Vado")}, {"colocacion (1 2 3) (4 5 6)"}},
        {"EncolarPausaCamara", Reales({1000}), {"pausa 1000"}},
        {"CrearSplinesCamara", {}, {"splines"}},
        {"EjecutarOrdenesCamara", {}, {"ejecutar"}},
        {"VaciarOrdenesCamara", {}, {"vaciar"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.funcion);
        const CValorScript resultado = Llamar(caso.funcion, caso.argumentos);
        EXPECT_EQ(resultado.DarTipo(), SCRIPT_VOID) << "no result is written";
        EXPECT_EQ(Diario(), caso.diario);
    }
    // Malformed calls, such as the direction with five numbers, are ignored without a diagnostic.
    EXPECT_TRUE(Diagnosticos().empty());
}

TEST_F(FuncionesCamaraTest, AnUnknownPlacementIsReportedAndQueuesNothing) {
    // The lookup fails before anything reaches the queue; what remains is a diagnostic with the
    // name the script asked for.
    Llamar("EncolarColocarYMirarPunto", {Texto("Colina")});
    EXPECT_TRUE(Diario().empty());
    EXPECT_EQ(Diagnosticos(),
              std::vector<std::string>{"No hay ningúna colocación de cámara llamada Colina"});
}

TEST_F(FuncionesCamaraTest, DarPosicionCamaraWritesThePointLookedAt) {
    // Set directly on the camera, whose base class remembers the point; the built-in then writes
    // it through the two float references into x and z.
    modoEscena.camaraGrabada.MirarPunto(CrearVector2D(12.5f, -3.0f), false, false);
    float x = 0.0f;
    float z = 0.0f;
    CValorScript refX;
    CValorScript refZ;
    refX.PonerReferencia(SCRIPT_PUNTERO_FLOAT, &x);
    refZ.PonerReferencia(SCRIPT_PUNTERO_FLOAT, &z);
    Llamar("DarPosicionCamara", {refX, refZ});
    EXPECT_EQ(x, 12.5f);
    EXPECT_EQ(z, -3.0f);
}

TEST_F(FuncionesCamaraTest, VoiceOversSynchronisationAndTheInterruptReachTheInterface) {
    auto* bandera = NuevoHandle<CHandleBool>();
    auto* timer = NuevoHandle<CHandleTrgTimer>(1000);
    const int32_t numero = bandera->DarNumero();
    // Sizes are cut to whole numbers, 320.7 to 320. The time is unsigned, so -1000 wraps round to
    // 4294966296, which is 2^32 - 1000. A number where the text belongs cancels the call. The
    // handle functions want a bool handle: a timer is turned away by all three, and the null
    // handle tried here makes no call either.
    const struct {
        const char* funcion;
        std::vector<CValorScript> argumentos;
        TDiario diario;
    } casos[] = {
        {"IntroducirLocucion", {Texto("VOZ1"), Texto("Ave"), Real(100), Real(320.7f), Real(40)},
         {"locucion [VOZ1] Ave 100 320 40"}},
        {"IntroducirLocucion", {Texto(""), Texto("Ave"), Real(-1000), Real(0), Real(0)},
         {"locucion [] Ave 4294966296 0 0"}},
        {"IntroducirLocucion", {Texto("VOZ1"), Real(1), Real(100)}, {}},
        {"IntroducirPuntoSincronia", {}, {"sincronia"}},
        {"PonerHandleEsperaSincronizacion", {Handle(bandera)},
         {prueba::Linea("espera", numero)}},
        {"PonerHandleEsperaSincronizacion", {Handle(timer)}, {}},
        {"PonerHandleEsperaSincronizacion", {Handle(nullptr)}, {}},
        {"VaciarLocuciones", {}, {"vaciar locuciones"}},
        {"PonerHandleInterrupcion", {Handle(bandera)}, {prueba::Linea("interrupcion", numero)}},
        {"PonerHandleInterrupcion", {Handle(timer)}, {}},
        {"PonerHandleBoolACamara", {Handle(bandera)}, {prueba::Linea("fin", numero)}},
        {"PonerHandleBoolACamara", {Handle(timer)}, {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.funcion);
        Llamar(caso.funcion, caso.argumentos);
        EXPECT_EQ(Diario(), caso.diario);
    }
}

TEST_F(FuncionesCamaraTest, WithoutAGameModeNothingHappens) {
    mundo.PonerModoJuego(nullptr);
    for (const char* funcion :
         {"MirarAPunto", "IntroducirTrayectoriaCamara", "EncolarColocarYMirarPunto",
          "IntroducirLocucion", "IntroducirPuntoSincronia", "PonerHandleBoolACamara"}) {
        // Even the unknown placement x goes unreported, because without a mode there is no camera
        // to search.
        Llamar(funcion, {Texto("x"), Real(1), Real(2), Real(3), Real(4)});
    }
    EXPECT_TRUE(Diario().empty());
    EXPECT_TRUE(Diagnosticos().empty());
}

TEST_F(FuncionesCamaraTest, TheWorldsCinematicIsPlayedAskedAndDropped) {
    EXPECT_EQ(Llamar("TocarCinematica").DarTipo(), SCRIPT_VOID);
    EXPECT_FALSE(Llamar("IsCinematicaReady").DarBool());
    EXPECT_TRUE(diario.empty());

    bool destruida = false;
    auto* cinematica = new CCinematicaLenta(&diario, &destruida);
    // The world owns the player from here on; cinematica must not be used after
    // DestruirCinematica, which deletes it.
    mundo.CambiarCinematica(cinematica);
    EXPECT_FALSE(Llamar("IsCinematicaReady").DarBool());
    cinematica->lista = true;
    const CValorScript lista = Llamar("IsCinematicaReady");
    EXPECT_EQ(lista.DarTipo(), SCRIPT_BOOL);
    EXPECT_TRUE(lista.DarBool());
    Llamar("TocarCinematica");
    EXPECT_EQ(diario, std::vector<std::string>{"tocar"});
    EXPECT_EQ(Llamar("DestruirCinematica").DarTipo(), SCRIPT_VOID);
    EXPECT_TRUE(destruida);
    EXPECT_EQ(mundo.DarCinematica(), nullptr);
}

TEST_F(FuncionesCamaraTest, ACinematicThatCannotBeOpenedLeavesThePreviousOne) {
    bool primeraDestruida = false;
    auto* primera = new CCinematicaLenta(&diario, &primeraDestruida);
    mundo.CambiarCinematica(primera);
    // No maker is installed yet, so the load fails before a new player exists, and the diagnostic
    // is the same as for a file that cannot be opened.
    EXPECT_EQ(Llamar("IniciarCargaCinematica", {Texto("intro.cin")}).DarTipo(), SCRIPT_VOID);
    EXPECT_EQ(Diagnosticos(), std::vector<std::string>{"No puedo abrir el fichero \"intro.cin\""})
        << "no player maker installed";

    bool nuevaDestruida = false;
    diarioCinematicas = &diario;
    destruidaCreada = &nuevaDestruida;
    PonerCreadorReproductorCinematica(&CrearCinematicaLenta);
    Llamar("IniciarCargaCinematica", {Texto("falta.cin")});
    EXPECT_EQ(Diagnosticos(), std::vector<std::string>{"No puedo abrir el fichero \"falta.cin\""});
    // The new player is opened before it replaces anything: on failure it is deleted and the old
    // one stays in place.
    EXPECT_TRUE(nuevaDestruida);
    EXPECT_EQ(mundo.DarCinematica(), primera);
    EXPECT_FALSE(primeraDestruida);

    // Both new players report to the same flag, so it is cleared before the second is made.
    nuevaDestruida = false;
    Llamar("IniciarCargaCinematica", {Texto("intro.cin")});
    EXPECT_TRUE(primeraDestruida);
    EXPECT_NE(mundo.DarCinematica(), primera);
    EXPECT_FALSE(nuevaDestruida);
    // Two lines for three attempts: the first had no player to do the opening.
    EXPECT_EQ(Diario(), (TDiario{"abrir falta.cin", "abrir intro.cin"}));
    EXPECT_TRUE(Diagnosticos().empty());
}

}  // namespace
