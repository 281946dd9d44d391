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
#include "movement/bodies/CuerpoUnidad.h"
#include "world/ConsultaAgua.h"
#include "world/IObjetoGrafico.h"
#include "world/Mundo.h"
// Last: Xlib's short macros would rename GoogleTest's and the game's own names.
#include "tests/platform/PantallaX.h"
#include "tests/app/gl/SueloMuestra.h"
#include "tests/app/gl/VistaGuardada.h"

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

// The first view has come when the ground fills half of it.
bool VistaArriba(const prueba::TCapturaX& captura) {
    const TRectViewport vista = CalcularVista3D(captura.ancho, captura.alto, true).rectangulo;
    int suelo = 0;
    for (int y = vista.y; y < vista.y + vista.alto && y < captura.alto; y++) {
        for (int x = vista.x; x < vista.x + vista.ancho && x < captura.ancho; x++) {
            suelo += prueba::EsSuelo(captura.Pixel(x, y)) ? 1 : 0;
        }
    }
    return suelo * 2 >= std::max(vista.ancho * vista.alto, 1);
}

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

// Frames the colour walk may take in all: the view comes within the first thirty.
constexpr int32_t kFramesMaximosColores = 300;
// Frames a state (the camera moved, a soldier hidden or shown again) is held before the screen
// is read: what is drawn reaches the window a frame or two later.
constexpr int32_t kFramesEstado = 4;
// Heights above a standing soldier's feet: his tunic, from below the shoulders to above the
// belt, and his legs, from below the tunic's hem to above the ankles.
constexpr float kPechoArriba = 1.4f;
constexpr float kPechoAbajo = 1.0f;
constexpr float kPiernasArriba = 0.7f;
constexpr float kPiernasAbajo = 0.15f;
// Darker pixels of a figure are its shade and its shadow on the ground, not its colour.
constexpr int kBrilloFigura = 60;
// The least sum of the three channels' changes that counts a pixel as the hidden soldier's: the
// screen's own noise between frames stays below it.
constexpr int kCambioFigura = 24;

// The mean colour of a soldier's own pixels (those that change when he is hidden) in a band of
// the screen.
struct TColorParte {
    int r = 0, g = 0, b = 0;
    int pixeles = 0;
};

// One soldier of each side, the human's and the computer player's, of the same troop type and
// people, as the game draws them: his tunic and his legs.
struct TColoresSoldado {
    TColorParte pecho;
    TColorParte piernas;
};

// The skirmish of the first start; once the view is up, the camera goes to a legionary of each
// side in turn (the computer player's side revealed, as the human does not see it at the start)
// and the screen is read with him drawn and with him hidden.
class CEscaramuzaColores final : public CEscaramuzaDesde {
public:
    static inline TColoresSoldado colores[2];
    static inline bool medidos[2] = {false, false};

    void Render() override {
        // His model left out of this frame's drawing; the frame's update shows it again.
        IObjetoGrafico* modelo = oculto != nullptr && oculto->DarCuerpo() != nullptr
                                     ? oculto->DarCuerpo()->DarGrafico()
                                     : nullptr;
        if (modelo != nullptr) modelo->PonerVisible(false);
        CModoAplicacionJuego::Render();
        if (modelo != nullptr) modelo->PonerVisible(true);
        CMundo* mundo = DarMundo();
        if (mundo == nullptr || !mundo->EstaCargado() || DarCivilizacionLocal(0) == nullptr) {
            return;
        }
        if (++framesColores >= kFramesMaximosColores || lado >= 2) {
            SalirAplicacion();
            return;
        }
        const Window ventana = pantalla.BuscarVentana("Varnholt");
        prueba::TCapturaX captura;
        if (ventana == 0 || !pantalla.Capturar(ventana, captura)) return;
        if (tropa == nullptr) {
            if (!VistaArriba(captura)) return;
            Elegir(*mundo);
            return;
        }
        if (++framesEstado < kFramesEstado) return;
        framesEstado = 0;
        if (oculto == nullptr) {
            soldado = Delantero(*tropa);
            con = captura;
            oculto = soldado;
            return;
        }
        oculto = nullptr;
        Medir(con, captura);
        tropa = nullptr;
        lado++;
    }
    static CModoAplicacionJuego* Crear() { return new CEscaramuzaColores(); }

private:
    // The side's first legionary troop, the camera over it.
    void Elegir(CMundo& mundo) {
        CCivilizacion* local = DarCivilizacionLocal(0);
        CCivilizacion* civilizacion = local;
        CVectorDinamico<CCivilizacion*>& civilizaciones = mundo.DarCivilizaciones();
        for (int i = 0; lado == 1 && i < civilizaciones.DarNumElementos(); i++) {
            if (civilizaciones[i] != local && !civilizaciones[i]->EsNeutral()) {
                civilizacion = civilizaciones[i];
            }
        }
        if (civilizacion != local) civilizacion->PonerRevelada(true);
        for (CIteradorLista<CTropa*> t(&civilizacion->DarTropas()); !t.Terminado();
             t.Siguiente()) {
            if (std::string(t.DarElemento()->DarNombreTipo()) == "LEGIONARIO") {
                tropa = t.DarElemento();
                break;
            }
        }
        if (tropa == nullptr) {
            lado++;
            return;
        }
        DarCamaraJuego()->MirarPunto(tropa->DarPosicion2D(), false, true);
        framesEstado = 0;
    }
    // The troop's soldier nearest the eye, lowest on the screen: nobody stands in front of him,
    // and the troop's icons float over its middle.
    CUnidad* Delantero(CTropa& laTropa) {
        CUnidad* delantero = nullptr;
        float abajo = -1.0f;
        for (auto* nodo = laTropa.DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            TPuntoPantalla punto;
            if (DarContextoRender()->ProyectarPunto(nodo->elemento->DarPosicion3D(), &punto) &&
                punto.y > abajo) {
                delantero = nodo->elemento;
                abajo = punto.y;
            }
        }
        return delantero;
    }
    // His tunic (the middle third of his figure between the arms) and his legs.
    void Medir(const prueba::TCapturaX& dibujado, const prueba::TCapturaX& sinEl) {
        if (soldado == nullptr) return;
        const auto fila = [&](float alto) {
            TVector3 p = soldado->DarPosicion3D();
            p.y += alto;
            TPuntoPantalla punto;
            return DarContextoRender()->ProyectarPunto(p, &punto) ? int(punto.y) : -1;
        };
        // Others about him move between the two frames: only his own box's columns count.
        int32_t caja[4] = {};
        if (!soldado->DarCajaPantalla(DarContextoRender(), caja)) return;
        const int x0 = std::max(caja[0] - 2, 0);
        const int x1 = std::min(caja[0] + caja[2] + 2, dibujado.ancho);
        colores[lado].pecho =
            Parte(dibujado, sinEl, fila(kPechoArriba), fila(kPechoAbajo), x0, x1, true);
        colores[lado].piernas =
            Parte(dibujado, sinEl, fila(kPiernasArriba), fila(kPiernasAbajo), x0, x1, false);
        medidos[lado] = true;
        prueba::GuardarCaptura(lado == 0 ? "escaramuza-legionario-humano"
                                         : "escaramuza-legionario-cpu",
                               dibujado);
    }
    static bool Suyo(const prueba::TCapturaX& con, const prueba::TCapturaX& sin, int x, int y) {
        const uint32_t a = con.Pixel(x, y);
        const uint32_t b = sin.Pixel(x, y);
        const int cambio = std::abs(prueba::Rojo(a) - prueba::Rojo(b)) +
                           std::abs(prueba::Verde(a) - prueba::Verde(b)) +
                           std::abs(prueba::Azul(a) - prueba::Azul(b));
        return cambio > kCambioFigura &&
               std::max({prueba::Rojo(a), prueba::Verde(a), prueba::Azul(a)}) >= kBrilloFigura;
    }
    static TColorParte Parte(const prueba::TCapturaX& con, const prueba::TCapturaX& sin, int y0,
                             int y1, int x0, int x1, bool medio) {
        TColorParte parte;
        if (y0 < 0 || y1 <= y0 || y1 > con.alto || con.ancho != sin.ancho ||
            con.alto != sin.alto) {
            return parte;
        }
        int izquierda = x1;
        int derecha = x0 - 1;
        for (int y = y0; y < y1; y++) {
            for (int x = x0; x < x1; x++) {
                if (!Suyo(con, sin, x, y)) continue;
                izquierda = std::min(izquierda, x);
                derecha = std::max(derecha, x);
            }
        }
        const int tercio = medio ? (derecha - izquierda) / 3 : 0;
        long suma[3] = {};
        for (int y = y0; y < y1; y++) {
            for (int x = izquierda + tercio; x <= derecha - tercio; x++) {
                if (!Suyo(con, sin, x, y)) continue;
                suma[0] += prueba::Rojo(con.Pixel(x, y));
                suma[1] += prueba::Verde(con.Pixel(x, y));
                suma[2] += prueba::Azul(con.Pixel(x, y));
                parte.pixeles++;
            }
        }
        if (parte.pixeles > 0) {
            parte.r = int(suma[0] / parte.pixeles);
            parte.g = int(suma[1] / parte.pixeles);
            parte.b = int(suma[2] / parte.pixeles);
        }
        return parte;
    }

    int32_t framesColores = 0;
    int32_t framesEstado = 0;
    int lado = 0;  // 0 the human's soldier, 1 the computer player's; 2 once both are read
    CTropa* tropa = nullptr;      // the side's legionaries, once the camera went to them
    CUnidad* soldado = nullptr;   // the one of them read
    CUnidad* oculto = nullptr;    // the soldier left undrawn this frame
    prueba::TCapturaX con;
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

// The human (red, the first player colour) and the computer player (green, the second) both play
// the Romans: their legionaries' tunics show their players' colours and their legs the same
// people's red, as the game draws them at its own camera's height.
class ColoresEscaramuza : public ProgramaEnCarpeta {
protected:
    ColoresEscaramuza() : ProgramaEnCarpeta("colores_") {}
    void SetUp() override {
        ProgramaEnCarpeta::SetUp();
        unsetenv("SDL_VIDEODRIVER");
    }
};

TEST_F(ColoresEscaramuza, EachSidesLegionaryWearsItsPlayersColourOnTheTunicAndThePeoplesOnLegs) {
    servicios->crearModoJuego = CEscaramuzaColores::Crear;
    CEscaramuzaDesde::salida = 0;
    CEscaramuzaColores::medidos[0] = CEscaramuzaColores::medidos[1] = false;
    EXPECT_EQ(WinMain(nullptr, "-juego -nonStop"), 0);
    EXPECT_TRUE(cajas.empty()) << cajas.front();
    ASSERT_TRUE(CEscaramuzaColores::medidos[0] && CEscaramuzaColores::medidos[1])
        << "a side's legionary was never read";
    const TColoresSoldado& humano = CEscaramuzaColores::colores[0];
    const TColoresSoldado& cpu = CEscaramuzaColores::colores[1];
    const auto texto = [](const TColorParte& c) {
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) +
               " over " + std::to_string(c.pixeles) + " pixels";
    };
    SCOPED_TRACE("human tunic " + texto(humano.pecho) + ", legs " + texto(humano.piernas) +
                 "; computer tunic " + texto(cpu.pecho) + ", legs " + texto(cpu.piernas));
    for (const TColorParte* parte : {&humano.pecho, &humano.piernas, &cpu.pecho, &cpu.piernas}) {
        ASSERT_GE(parte->pixeles, 8) << "too few pixels to measure";
    }
    EXPECT_GT(humano.pecho.r, humano.pecho.g + 50) << "the human's tunic is not red";
    EXPECT_GT(cpu.pecho.g, cpu.pecho.r + 50) << "the computer player's tunic is not green";
    EXPECT_GT(cpu.pecho.g, cpu.pecho.b + 50) << "the computer player's tunic is not green";
    EXPECT_GT(humano.piernas.r, humano.piernas.g + 40) << "the human's legs lost the people's red";
    EXPECT_GT(cpu.piernas.r, cpu.piernas.g + 40)
        << "the computer player's legs lost the people's red";
}

}  // namespace
