// The sample skirmish's first view from each of its start positions, as the player sees it: the
// whole program run in this process on the OpenGL device in a window of the X display, the
// skirmish started as its menu starts it with the human on that start. The first frames over the
// start must show its whole army and the land around it, not the black beyond the map's edge,
// and each soldier drawn where it stands, not left where its troop was made before being placed.
// Each arrow key held until the view stops brings the map's edge to that side of the screen with
// little black beyond it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Aplicacion.h"
#include "app/ModoAplicacionJuego.h"
#include "interface/Camara.h"
#include "frontend/Configuracion.h"
#include "frontend/InfoMapa.h"
#include "frontend/JugadorMenu.h"
#include "frontend/PosicionesIniciales.h"
#include "orders/JugadorPartida.h"
#include "render/draw/RenderContext.h"
#include "tests/app/ProgramaEnCarpeta.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ConsultaAgua.h"
#include "world/Mundo.h"
// Last: Xlib's short macros would rename GoogleTest's and the game's own names.
#include "tests/platform/PantallaX.h"
#include "tests/app/gl/SueloMuestra.h"

namespace {

constexpr const char* kMapaEscaramuza = "Misiones\\Escaramuza.MSS";
// Frames the game may draw before its view must have come: the first ones show the loading.
constexpr int32_t kFramesMaximos = 30;
// The share of the 3D view the black beyond the map may take, in percent.
constexpr int kNegroMaximo = 5;
// Around a soldier's projected chest, the box searched for its figure (half side in pixels) and
// the figure pixels it must hold: a tunic fills it, the ground or the shadow beside it does not.
constexpr int kMediaCaja = 4;
constexpr int kPixelesFigura = 12;

int32_t SorteoFijo() {
    return 0;
}

// The human's soldiers as drawn: the tunic's red, well above the ground's, the shadows' and the
// scenery's brown.
bool EsFiguraSoldado(uint32_t pixel) {
    return prueba::Rojo(pixel) > 90 && prueba::Rojo(pixel) > prueba::Verde(pixel) + 50 &&
           prueba::Rojo(pixel) > prueba::Azul(pixel) + 60;
}

// What the first view showed: the share of black in the 3D view, how many of the human's
// soldiers stood inside it and how many of those had their figure drawn where they stand.
struct TPrimeraVista {
    bool vista = false;
    int frames = 0;         // frames drawn over the loaded game
    int sueloMaximo = 0;    // most of the view the ground took in one of them, in percent
    int negroCaptado = -1;  // the black of that frame, in percent; -1 when none was captured
    int negro = 100;
    int soldados = 0;
    int soldadosEnVista = 0;
    int soldadosDibujados = 0;
};

// The game mode the skirmish menu starts, with the human on one start and a computer player on
// the next; after every frame it reads the screen over its window.
class CEscaramuzaDesde : public CModoAplicacionJuego {
public:
    static inline int salida = 0;
    static inline TPrimeraVista visto;

    int32_t Init(int32_t argumento) override {
        const int32_t resultado = CModoAplicacionJuego::Init(argumento);
        PrepararJugadores();
        return resultado;
    }
    void Render() override {
        CModoAplicacionJuego::Render();
        CMundo* mundo = DarMundo();
        if (mundo == nullptr || !mundo->EstaCargado() || DarCivilizacionLocal(0) == nullptr) {
            return;
        }
        ++frames;
        visto.frames = frames;
        Mirar(*DarCivilizacionLocal(0), CConsultaAgua(&mundo->DarMapa()));
        if ((visto.vista && visto.negro < kNegroMaximo &&
             visto.soldadosEnVista == visto.soldados &&
             visto.soldadosDibujados == visto.soldados) ||
            frames >= kFramesMaximos) {
            SalirAplicacion();
        }
    }
    static CModoAplicacionJuego* Crear() { return new CEscaramuzaDesde(); }

protected:
    static void PrepararJugadores() {
        CConfiguracion* configuracion = DarConfiguracion();
        std::snprintf(configuracion->FASE, CConfiguracion::kLongTexto, "%s", kMapaEscaramuza);
        configuracion->TipoPartida = kTipoPartidaSecuencia;
        TInfoMapa info;
        ASSERT_TRUE(LeerInfoMapa(kMapaEscaramuza, &info));
        ASSERT_GT(info.posiciones.size(), size_t(salida));
        TJugadorMenu humano;
        std::u16string(u"Jugador").copy(humano.nombre, 7);
        humano.PonerRaza("Romanos");
        humano.color = 0;
        humano.equipo = 1;
        TJugadorMenu cpu;
        std::u16string(u"CPU1").copy(cpu.nombre, 4);
        cpu.PonerRaza(PrimeraRaza());
        cpu.color = 1;
        cpu.equipo = 2;
        cpu.cpu = true;
        const TPosicionInicial posiciones[2] = {
            info.posiciones[size_t(salida)],
            info.posiciones[size_t(salida + 1) % info.posiciones.size()]};
        configuracion->LiberarJugadoresPartida();
        configuracion->jugadoresPartida = NuevoArrayJugadores(2);
        ASSERT_NE(configuracion->jugadoresPartida, nullptr);
        configuracion->numJugadoresPartida = 2;
        int i = 0;
        for (const TJugadorMenu* jugador : {&humano, &cpu}) {
            ASSERT_EQ(LlenarJugadorPartida(*jugador, posiciones[i], SorteoFijo,
                                           &configuracion->jugadoresPartida[i]),
                      0);
            i++;
        }
    }

    // The screen over the window: black in the 3D view above the panel, the human's soldiers
    // whose chests project into that view and those whose figure shows there. A start by the
    // river puts a file on its bank: those soldiers wade chest-deep, and the water's shimmer over
    // their tunics changes from frame to frame, so only soldiers clear of the water are counted.
    void Mirar(CCivilizacion& local, const CConsultaAgua& agua) {
        prueba::TCapturaX captura;
        const Window ventana = pantalla.BuscarVentana("Varnholt");
        if (ventana == 0 || !pantalla.Capturar(ventana, captura)) return;
        const TRectViewport vista =
            CalcularVista3D(captura.ancho, captura.alto, true).rectangulo;
        int negros = 0;
        int suelo = 0;
        for (int y = vista.y; y < vista.y + vista.alto && y < captura.alto; y++) {
            for (int x = vista.x; x < vista.x + vista.ancho && x < captura.ancho; x++) {
                negros += captura.Pixel(x, y) == 0 ? 1 : 0;
                suelo += prueba::EsSuelo(captura.Pixel(x, y)) ? 1 : 0;
            }
        }
        const int pixeles = std::max(vista.ancho * vista.alto, 1);
        if (suelo * 100 / pixeles >= visto.sueloMaximo) {
            visto.sueloMaximo = suelo * 100 / pixeles;
            visto.negroCaptado = negros * 100 / pixeles;
        }
        // Until the map's ground fills most of the view, the screen still shows the loading.
        if (suelo * 2 < pixeles) return;
        visto.vista = true;
        visto.negro = negros * 100 / pixeles;
        visto.soldados = 0;
        visto.soldadosEnVista = 0;
        visto.soldadosDibujados = 0;
        CRenderContext* contexto = DarContextoRender();
        for (CIteradorLista<CTropa*> t(&local.DarTropas()); !t.Terminado(); t.Siguiente()) {
            for (auto* nodo = t.DarElemento()->DarUnidades().DarCabeza(); nodo;
                 nodo = nodo->siguiente) {
                TVector3 pecho = nodo->elemento->DarPosicion3D();
                if (JuntoAlAgua(agua, pecho)) continue;
                pecho.y += 1.2f;
                TPuntoPantalla punto;
                visto.soldados++;
                const bool dentro = contexto != nullptr && contexto->ProyectarPunto(pecho, &punto) &&
                                    punto.x >= float(vista.x) &&
                                    punto.x < float(vista.x + vista.ancho) &&
                                    punto.y >= float(vista.y) &&
                                    punto.y < float(vista.y + vista.alto);
                visto.soldadosEnVista += dentro ? 1 : 0;
                visto.soldadosDibujados += dentro && FiguraEn(captura, punto) ? 1 : 0;
            }
        }
    }

    // The river's surface reaches a little over the cells beside its shore.
    static bool JuntoAlAgua(const CConsultaAgua& agua, const TVector3& posicion) {
        const int fila = int(posicion.z);
        const int columna = int(posicion.x);
        for (int c = columna - 1; c <= columna + 1; c++) {
            if (agua.EsAgua(fila, c)) return true;
        }
        return false;
    }

    static bool FiguraEn(const prueba::TCapturaX& captura, const TPuntoPantalla& punto) {
        const int cx = int(punto.x);
        const int cy = int(punto.y);
        int figura = 0;
        for (int y = std::max(cy - kMediaCaja, 0); y <= cy + kMediaCaja && y < captura.alto; y++) {
            for (int x = std::max(cx - kMediaCaja, 0); x <= cx + kMediaCaja && x < captura.ancho;
                 x++) {
                figura += EsFiguraSoldado(captura.Pixel(x, y)) ? 1 : 0;
            }
        }
        return figura >= kPixelesFigura;
    }

    prueba::PantallaX pantalla;
    int32_t frames = 0;
};

// The share of the 3D view the black beyond the map may take once the view has been scrolled
// to a side, in percent: the map, turned on the screen, leaves black in the view's corners.
constexpr int kNegroMaximoBorde = 25;
// World steps the look-at point must keep still, with the key held, for the view to have stopped.
constexpr uint32_t kPasosQuieta = 5;
// Frames the whole run may take: the four scrolls cross the map in a few hundred steps.
constexpr int32_t kFramesMaximosBordes = 6000;

// What the view showed once stopped after each arrow key: its black and its look-at point.
struct TVistaBorde {
    KeySym tecla;
    int negro = -1;  // -1: never stopped there
    TVector2D mira;
};

// The skirmish of the first start; once the view is up, each arrow key in turn is held until the
// look-at point stops, the screen read and the key let go.
class CEscaramuzaBordes final : public CEscaramuzaDesde {
public:
    static inline TVistaBorde vistas[4] = {
        {XK_Right, -1, {}}, {XK_Up, -1, {}}, {XK_Left, -1, {}}, {XK_Down, -1, {}}};

    void Render() override {
        CModoAplicacionJuego::Render();
        CMundo* mundo = DarMundo();
        if (mundo == nullptr || !mundo->EstaCargado() || DarCamaraJuego() == nullptr ||
            ++framesBordes >= kFramesMaximosBordes || actual >= 4) {
            if (framesBordes >= kFramesMaximosBordes || actual >= 4) SalirAplicacion();
            return;
        }
        const Window ventana = pantalla.BuscarVentana("Varnholt");
        prueba::TCapturaX captura;
        if (ventana == 0 || !pantalla.Capturar(ventana, captura)) return;
        if (!apretada) {
            // The first view has come when the ground fills half of it.
            if (actual == 0 && !VistaArriba(captura)) return;
            apretada = pantalla.Tecla(ventana, vistas[actual].tecla, true);
            pasoQuieta = mundo->DarTicks();
            mira = DarCamaraJuego()->DarPuntoSuelo();
            return;
        }
        const TVector2D ahora = DarCamaraJuego()->DarPuntoSuelo();
        if (ahora.x != mira.x || ahora.z != mira.z) {
            mira = ahora;
            pasoQuieta = mundo->DarTicks();
            return;
        }
        if (mundo->DarTicks() - pasoQuieta < kPasosQuieta) return;
        vistas[actual].negro = Negro(captura);
        vistas[actual].mira = ahora;
        static_cast<void>(pantalla.Tecla(ventana, vistas[actual].tecla, false));
        apretada = false;
        actual++;
    }
    static CModoAplicacionJuego* Crear() { return new CEscaramuzaBordes(); }

private:
    static TRectViewport Vista(const prueba::TCapturaX& captura) {
        return CalcularVista3D(captura.ancho, captura.alto, true).rectangulo;
    }
    static bool VistaArriba(const prueba::TCapturaX& captura) {
        const TRectViewport vista = Vista(captura);
        int suelo = 0;
        for (int y = vista.y; y < vista.y + vista.alto && y < captura.alto; y++) {
            for (int x = vista.x; x < vista.x + vista.ancho && x < captura.ancho; x++) {
                suelo += prueba::EsSuelo(captura.Pixel(x, y)) ? 1 : 0;
            }
        }
        return suelo * 2 >= std::max(vista.ancho * vista.alto, 1);
    }
    static int Negro(const prueba::TCapturaX& captura) {
        const TRectViewport vista = Vista(captura);
        int negros = 0;
        for (int y = vista.y; y < vista.y + vista.alto && y < captura.alto; y++) {
            for (int x = vista.x; x < vista.x + vista.ancho && x < captura.ancho; x++) {
                negros += captura.Pixel(x, y) == 0 ? 1 : 0;
            }
        }
        return negros * 100 / std::max(vista.ancho * vista.alto, 1);
    }

    int32_t framesBordes = 0;
    int actual = 0;
    bool apretada = false;
    uint32_t pasoQuieta = 0;
    TVector2D mira;
};

class PrimeraVistaEscaramuza : public ProgramaEnCarpeta, public testing::WithParamInterface<int> {
protected:
    PrimeraVistaEscaramuza() : ProgramaEnCarpeta("primera_vista_") {}
    void SetUp() override {
        ProgramaEnCarpeta::SetUp();
        // The OpenGL device on the test's X display, not the recording one.
        unsetenv("SDL_VIDEODRIVER");
    }
};

TEST_P(PrimeraVistaEscaramuza, TheFirstViewHoldsTheArmyAndLittleBlack) {
    servicios->crearModoJuego = CEscaramuzaDesde::Crear;
    CEscaramuzaDesde::salida = GetParam();
    CEscaramuzaDesde::visto = TPrimeraVista{};
    EXPECT_EQ(WinMain(nullptr, "-juego -nonStop"), 0);
    EXPECT_TRUE(cajas.empty()) << cajas.front();
    const TPrimeraVista& visto = CEscaramuzaDesde::visto;
    // A start that puts the view over the map's edge or off the ground shows black or no land:
    // the message says what the frames held, not only that the game never showed.
    ASSERT_TRUE(visto.vista) << "over " << visto.frames
                             << " frames of the loaded game the ground never filled half the "
                                "view: at most "
                             << visto.sueloMaximo << "% ground, with " << visto.negroCaptado
                             << "% black (-1: no capture of the window)";
    EXPECT_LT(visto.negro, kNegroMaximo) << "% of the view is black";
    EXPECT_GT(visto.soldados, 0);
    EXPECT_EQ(visto.soldadosEnVista, visto.soldados) << "soldiers out of the first view";
    EXPECT_EQ(visto.soldadosDibujados, visto.soldados) << "soldiers not drawn where they stand";
}

INSTANTIATE_TEST_SUITE_P(Salidas, PrimeraVistaEscaramuza, testing::Range(0, 4));

class BordesEscaramuza : public ProgramaEnCarpeta {
protected:
    BordesEscaramuza() : ProgramaEnCarpeta("bordes_") {}
    void SetUp() override {
        ProgramaEnCarpeta::SetUp();
        unsetenv("SDL_VIDEODRIVER");
    }
};

TEST_F(BordesEscaramuza, EachArrowKeyHeldScrollsToTheMapsEdgeWithLittleBlackBeyondIt) {
    servicios->crearModoJuego = CEscaramuzaBordes::Crear;
    CEscaramuzaDesde::salida = 0;
    for (TVistaBorde& vista : CEscaramuzaBordes::vistas) vista.negro = -1;
    EXPECT_EQ(WinMain(nullptr, "-juego -nonStop"), 0);
    EXPECT_TRUE(cajas.empty()) << cajas.front();
    for (const TVistaBorde& vista : CEscaramuzaBordes::vistas) {
        ASSERT_GE(vista.negro, 0) << "the view never stopped after the key " << vista.tecla;
        EXPECT_LT(vista.negro, kNegroMaximoBorde)
            << "% of the view is black after the key " << vista.tecla << ", looking at ("
            << vista.mira.x << ", " << vista.mira.z << ")";
        EXPECT_TRUE(vista.mira.x >= 0.0f && vista.mira.x <= 64.0f && vista.mira.z >= 0.0f &&
                    vista.mira.z <= 64.0f)
            << "key " << vista.tecla;
    }
}

}  // namespace
