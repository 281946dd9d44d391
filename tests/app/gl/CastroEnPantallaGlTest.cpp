// The Gaulish fort of the sample mission as the player sees it: the whole program run in this
// process on the OpenGL device in a window of the X display, on the sample mission without its
// opening flight. First, with nothing selected, the camera goes to a Roman and a Gaulish troop and
// to each kind of building of the fort and the villages (the Gauls' side revealed while its troop
// is hovered: the Romans do not see into the fort yet); with the pointer on each, the hover label
// shows on the display (golden text above the troop, or above the pointer on a building, where
// none was with the pointer elsewhere) and the selection button selects the building. Then the
// camera goes over the fort's gate as a player scrolls there and the Roman cohort is selected.
// The fort's wall and the wood of its gate's top, the roof on the lintel, are in the picture (kept
// in the build's "render-vistas" folder); with the pointer over the yard of the closed fort the
// pointer is the forbidden one, over open ground it is not. Over the gate the Romans have seen the
// pointer is the attack one, the order button sends the cohort against the gate and the selection
// button selects the gate. Last, the player's side walks to the gate and sees Gauls in the yard, the
// game is saved and loaded through the game's own request, and the loaded game shows them as the
// saved one did.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../tools/TablaModelosMuestra.h"
#include "app/Aplicacion.h"
#include "app/ModoAplicacionJuego.h"
#include "app/GestorCursores.h"
#include "interface/InterfazJuego.h"
#include "interface/Camara.h"
#include "interface/ResolverEnte.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "orders/Diplomacia.h"
#include "orders/GrabadorReproductor.h"
#include "render/draw/RenderContext.h"
#include "structures/Estructura.h"
#include "tests/app/ProgramaEnCarpeta.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Ente.h"
#include "world/IObjetoGrafico.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"
// Last: Xlib's short macros would rename GoogleTest's and the game's own names.
#include "tests/platform/PantallaX.h"
#include "tests/app/gl/VistaGuardada.h"
#include <dlfcn.h>

namespace {

// The ground point the camera looks at: the fort's west wall with its gate.
constexpr float kMiraX = 45.0f;
constexpr float kMiraZ = 43.0f;
// The fort's wall ring, cells kFuerteX0..X1 by kFuerteZ0..Z1 (the gate's cells on the west side).
constexpr int kFuerteX0 = 43;
constexpr int kFuerteX1 = 55;
constexpr int kFuerteZ0 = 37;
constexpr int kFuerteZ1 = 49;
// Frames the camera's move may take to reach the screen.
constexpr int32_t kFramesPaso = 4;
// A point of the fort's yard where nobody stands, and one of open ground west of the gate.
constexpr float kPatioX = 47.5f;
constexpr float kPatioZ = 47.5f;
constexpr float kCampoX = 36.5f;
constexpr float kCampoZ = 47.5f;
// Frames the pointer may rest over the yard before its cursor must show, and the frames it rests
// over open ground before the cursor there is read.
constexpr int32_t kFramesCursor = 40;
constexpr int32_t kFramesCampo = 8;
// The forbidden and the attack cursor pictures' fill colours.
constexpr uint32_t kColorProhibido = 0xD02020;
constexpr uint32_t kColorAtacar = 0xE03020;
// Frames a click on the gate may take to become the cohort's target or the selection.
constexpr int32_t kFramesClic = 60;

// What is hovered with nothing selected: a troop of each side and each kind of building of the
// sample mission, by its name in the world (a scaffold's carries "_AND").
struct TObjetivoRotulo {
    const char* nombre;
    bool tropa;
    bool deMadera = false;  // a building of logs: wood shows about its middle
};
constexpr TObjetivoRotulo kObjetivosRotulo[] = {
    {"PrimeraCohorte", true},  {"GuardiaPuerta", true},   {"PuertaCastro", false},
    {"TejadoPuerta", false},   {"BarraconCastro", false}, {"Aldea", false},
    {"GuarnicionAldea", false}, {"Empalizada", false, true}, {"PuenteNorte", false},
    {"TorreVado_AND", false},
};
constexpr int kNumObjetivosRotulo = int(std::size(kObjetivosRotulo));
// The square about a building's middle whose wood is counted: a log building's walls stand in it.
constexpr int kRadioMadera = 48;
// Frames the pointer may rest away from everything before the label must be gone, and on the
// entity before it must be the one under the pointer with its label.
constexpr int32_t kFramesRotulo = 60;
// The screen area about a label's anchor that holds its box: the label stands centred above it.
constexpr int kMedioAnchoRotulo = 90;
constexpr int kAltoRotulo = 56;

bool Cerca(uint32_t pixel, uint32_t color) {
    return std::abs(prueba::Rojo(pixel) - prueba::Rojo(color)) < 6 &&
           std::abs(prueba::Verde(pixel) - prueba::Verde(color)) < 6 &&
           std::abs(prueba::Azul(pixel) - prueba::Azul(color)) < 6;
}

// The stone of the fort's wall as the scenery lights it: grey-brown, neither the green ground, the
// blue river, nor the black beyond the map.
bool EsPiedra(uint32_t pixel) {
    const int r = prueba::Rojo(pixel);
    const int g = prueba::Verde(pixel);
    const int b = prueba::Azul(pixel);
    return r > 40 && r >= g && g >= b - 8 && r - b < 70;
}

// The gate's wood: brown, red well above blue.
bool EsMadera(uint32_t pixel) {
    const int r = prueba::Rojo(pixel);
    const int g = prueba::Verde(pixel);
    const int b = prueba::Azul(pixel);
    return r >= 50 && r > g && g > b && r - b >= 30;
}

// The pointer's picture as the X server shows it (the game sets its cursors on the server, so a
// capture of the screen leaves them out): its pixels of that colour. XFixes is loaded at run time,
// as Xlib is.
class CursorX {
    // The reply of XFixesGetCursorImage, as libXfixes lays it out.
    struct XFixesCursorImage {
        short x, y;
        unsigned short width, height;
        unsigned short xhot, yhot;
        unsigned long cursor_serial;
        unsigned long* pixels;
        unsigned long atom;
        const char* name;
    };

public:
    CursorX() {
        xlib_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        xfixes_ = dlopen("libXfixes.so.3", RTLD_NOW | RTLD_LOCAL);
        if (xlib_ == nullptr || xfixes_ == nullptr) return;
        abrir_ = reinterpret_cast<Display* (*)(const char*)>(dlsym(xlib_, "XOpenDisplay"));
        cerrar_ = reinterpret_cast<int (*)(Display*)>(dlsym(xlib_, "XCloseDisplay"));
        liberar_ = reinterpret_cast<int (*)(void*)>(dlsym(xlib_, "XFree"));
        imagen_ = reinterpret_cast<XFixesCursorImage* (*)(Display*)>(
            dlsym(xfixes_, "XFixesGetCursorImage"));
        if (abrir_ && cerrar_ && liberar_ && imagen_) display_ = abrir_(nullptr);
    }
    ~CursorX() {
        if (display_ != nullptr) cerrar_(display_);
        if (xfixes_ != nullptr) dlclose(xfixes_);
        if (xlib_ != nullptr) dlclose(xlib_);
    }
    CursorX(const CursorX&) = delete;
    CursorX& operator=(const CursorX&) = delete;

    int PixelesDeColor(uint32_t color) const {
        if (display_ == nullptr) return -1;
        XFixesCursorImage* imagen = imagen_(display_);
        if (imagen == nullptr) return -1;
        int cuenta = 0;
        for (int i = 0; i < int(imagen->width) * int(imagen->height); i++) {
            const uint32_t pixel = uint32_t(imagen->pixels[i]);
            cuenta += (pixel >> 24) > 0x80 && Cerca(pixel & 0xFFFFFF, color) ? 1 : 0;
        }
        liberar_(imagen);
        return cuenta;
    }

private:
    void* xlib_ = nullptr;
    void* xfixes_ = nullptr;
    Display* display_ = nullptr;
    Display* (*abrir_)(const char*) = nullptr;
    int (*cerrar_)(Display*) = nullptr;
    int (*liberar_)(void*) = nullptr;
    XFixesCursorImage* (*imagen_)(Display*) = nullptr;
};

// Pixels near a screen point that meet a condition.
template <typename Condicion>
int CercaDe(const prueba::TCapturaX& c, int x0, int y0, int radio, Condicion condicion) {
    int cuenta = 0;
    for (int y = std::max(y0 - radio, 0); y < std::min(y0 + radio, c.alto); y++) {
        for (int x = std::max(x0 - radio, 0); x < std::min(x0 + radio, c.ancho); x++) {
            cuenta += condicion(c.Pixel(x, y)) ? 1 : 0;
        }
    }
    return cuenta;
}

// The label's golden text (0xF8CC4B, its edges blended into the dark box): red and green high,
// blue well below them; neither grass, stone, wood nor water.
bool EsOro(uint32_t pixel) {
    const int r = prueba::Rojo(pixel);
    const int g = prueba::Verde(pixel);
    const int b = prueba::Azul(pixel);
    return r >= 120 && g >= 80 && r > g && r - g <= 70 && b * 2 < g;
}

struct TVistoRotulo {
    bool bajoPuntero = false;  // the entity came under the pointer and its label was posted
    int oroAntes = -1;         // golden pixels about the anchor with the pointer elsewhere
    int oroEncima = -1;        // the same with the pointer on the entity
    int madera = -1;           // wood pixels about the entity's middle, before the pointer came
    std::u16string texto;      // the label's text
    bool seleccionado = false;  // a building: the selection button selected it alone
};

struct TVistoCastro {
    int celdasMuro = 0;    // wall cells whose walkway projects into the view
    int celdasPiedra = 0;  // of them, those the screen shows as the wall's stone
    int maderaPuerta = -1;  // wood pixels about the gate's top and its roof, of the square's 1024
    int prohibidoEnPatio = -1;  // forbidden cursor pixels with the pointer over the yard
    int prohibidoEnCampo = -1;  // the same over open ground
    int atacarEnPuerta = -1;    // attack cursor pixels with the pointer over the gate
    bool puertaBajoPuntero = false;  // the gate was the entity under the pointer
    bool cohorteContraPuerta = false;  // the order button made the gate the cohort's target
    bool puertaSeleccionada = false;   // the selection button selected the gate alone
    bool nadaSeleccionado = false;     // nothing was selected when the hovering began
    TVistoRotulo rotulos[kNumObjetivosRotulo];
};

struct TPuntoX {
    int x = 0;
    int y = 0;
};

// A game mode that, after each frame drawn over the playing world, takes one step of its walk and
// ends the program once the walk is over.
class CModoPorPasos : public CModoAplicacionJuego {
public:
    void Render() override {
        CModoAplicacionJuego::Render();
        CMundo* mundo = DarMundo();
        if (mundo == nullptr || !mundo->EstaCargado() || DarCivilizacionLocal(0) == nullptr) {
            return;
        }
        if (!Paso(*mundo)) SalirAplicacion();
    }

protected:
    // One frame of the walk; false once it is over or cannot go on.
    virtual bool Paso(CMundo& mundo) = 0;
};

// The game mode of the sample mission that, once it plays, turns the camera to the fort, reads the
// screen over its window a few frames later, then moves the pointer and reads its cursor.
class CCastroEnPantalla final : public CModoPorPasos {
public:
    static inline TVistoCastro visto;

    static CModoAplicacionJuego* Crear() { return new CCastroEnPantalla(); }

private:
    bool Paso(CMundo& mundo) override {
        frames++;
        ventana = ventana != 0 ? ventana : pantalla.BuscarVentana("Varnholt");
        prueba::TCapturaX c;
        if (ventana == 0 || !pantalla.Capturar(ventana, c)) return frames < 200;
        if (objetivo < kNumObjetivosRotulo) return Rotulo(mundo, c);
        if (!mirando) return Mirar(mundo);
        if (!castroVisto) return frames < kFramesPaso || Castro(c);
        if (visto.prohibidoEnCampo < 0) {
            if (Puntero(c)) return true;
            frames = 0;
            return visto.prohibidoEnCampo >= 0;
        }
        return Puerta(c);
    }

    // One step of the walk over the hovered entities, each in turn: the camera over it with the
    // pointer resting away from everything until no label shows, then the pointer on it until it
    // is under the pointer with its label, then, for a building, a click of the selection button.
    bool Rotulo(CMundo& mundo, const prueba::TCapturaX& c) {
        const TObjetivoRotulo& o = kObjetivosRotulo[objetivo];
        TVistoRotulo& visto = CCastroEnPantalla::visto.rotulos[objetivo];
        const CMundo::TNodoEnte* nodo = mundo.DarNombresEntes().BuscarElemento(o.nombre);
        CEnte* ente = nodo != nullptr ? nodo->elemento : nullptr;
        if (ente == nullptr) return SiguienteObjetivo();
        CInterfazJuego* interfaz = DarInterfazJuego();
        if (etapaRotulo == 0) {
            if (objetivo == 0) {
                CCastroEnPantalla::visto.nadaSeleccionado = interfaz->DarSeleccion().empty();
            }
            if (o.tropa) Revelar(static_cast<CTropa*>(ente)->DarCivilizacion());
            DarCamaraJuego()->MirarPunto(ente->DarPosicion2D(), false, true);
            etapaRotulo = 1;
            frames = 0;
            return pantalla.MoverPuntero(ventana, c.ancho / 2, c.alto / 8);
        }
        TPuntoX encima;
        // An entity that never comes into the view is left, its findings unset.
        if (!Encima(ente, o.tropa, c, &encima)) {
            return frames < kFramesRotulo || SiguienteObjetivo();
        }
        if (etapaRotulo == 1) {
            const bool sinRotulo = interfaz->DarRefRotuloTropa().id < 0;
            if ((frames < kFramesPaso || !sinRotulo) && frames < kFramesRotulo) return true;
            visto.oroAntes = CercaDeAncla(c, AnclaRotulo(ente, o.tropa, encima));
            visto.madera = CercaDe(c, encima.x, encima.y, kRadioMadera, EsMadera);
            if (o.deMadera) prueba::GuardarCaptura(std::string("rotulo-") + o.nombre, c);
            etapaRotulo = 2;
            frames = 0;
            return pantalla.MoverPuntero(ventana, encima.x, encima.y);
        }
        if (etapaRotulo == 2) {
            visto.bajoPuntero = BajoPuntero(ente, o.tropa);
            // One frame more: the label posted in a frame's update is drawn by the next.
            if ((!visto.bajoPuntero || frames < 3) && frames < kFramesRotulo) return true;
            visto.oroEncima = CercaDeAncla(c, AnclaRotulo(ente, o.tropa, encima));
            visto.texto = DarGestorCursores()->DarTextoTooltip();
            if (o.tropa) return SiguienteObjetivo();
            etapaRotulo = 3;
            frames = 0;
            return pantalla.Clic(ventana, encima.x, encima.y, 1);
        }
        return Seleccionado(*ente, visto);
    }
    // The building clicked is selected alone; the selection is emptied for the next hovering.
    bool Seleccionado(const CEnte& ente, TVistoRotulo& visto) {
        CInterfazJuego* interfaz = DarInterfazJuego();
        const std::vector<TRefEnte*>& seleccion = interfaz->DarSeleccion();
        visto.seleccionado = seleccion.size() == 1 && seleccion.front()->tipo == REF_ESTRUCTURA &&
                             seleccion.front()->id == ente.DarHandle();
        if (!visto.seleccionado && frames < kFramesClic) return true;
        interfaz->DeseleccionarTipo(-1);
        return SiguienteObjetivo();
    }
    bool SiguienteObjetivo() {
        Revelar(nullptr);
        objetivo++;
        etapaRotulo = 0;
        frames = 0;
        return true;
    }

    // A soldier the player is not shown answers no pointer, and at the mission's start the
    // Romans see none of the fort's Gauls: another side's troop is hovered with its side
    // revealed, as every player sees the soldiers of a revealed side; the next entity hides it
    // again.
    void Revelar(CCivilizacion* civilizacion) {
        if (revelada != nullptr) revelada->PonerRevelada(false);
        revelada = civilizacion != nullptr && !civilizacion->EsLocal() ? civilizacion : nullptr;
        if (revelada != nullptr) revelada->PonerRevelada(true);
    }

    // Where the pointer goes on the entity: the middle of a troop's first soldier on screen, the
    // middle of a building's outline.
    bool Encima(CEnte* ente, bool tropa, const prueba::TCapturaX& c, TPuntoX* p) {
        if (!tropa) return EnVistaAbsoluto(CentroContorno(*static_cast<CEstructura*>(ente)), c, p);
        auto* laTropa = static_cast<CTropa*>(ente);
        auto* nodo = laTropa->DarUnidades().DarCabeza();
        int32_t caja[4] = {};
        if (nodo == nullptr || !nodo->elemento->DarCajaPantalla(DarContextoRender(), caja)) {
            return false;
        }
        p->x = caja[0] + caja[2] / 2;
        p->y = caja[1] + caja[3] / 2;
        return p->x >= 0 && p->y >= 0 && p->x < c.ancho && p->y < c.alto;
    }
    // Where the label stands: above the middle of a troop's soldiers on screen, above the pointer
    // on a building.
    TPuntoX AnclaRotulo(CEnte* ente, bool tropa, const TPuntoX& encima) {
        if (!tropa) return encima;
        int32_t rectangulo[4] = {};
        static_cast<CTropa*>(ente)->DarRectanguloPantalla(rectangulo, DarContextoRender());
        return TPuntoX{rectangulo[0] + rectangulo[2] / 2, rectangulo[1]};
    }
    static int CercaDeAncla(const prueba::TCapturaX& c, const TPuntoX& ancla) {
        int cuenta = 0;
        for (int y = std::max(ancla.y - kAltoRotulo, 0); y < std::min(ancla.y + 4, c.alto); y++) {
            for (int x = std::max(ancla.x - kMedioAnchoRotulo, 0);
                 x < std::min(ancla.x + kMedioAnchoRotulo, c.ancho); x++) {
                cuenta += EsOro(c.Pixel(x, y)) ? 1 : 0;
            }
        }
        return cuenta;
    }
    // The entity is the one under the pointer (a troop through any of its soldiers) and the one
    // the label shows.
    bool BajoPuntero(CEnte* ente, bool tropa) const {
        CInterfazJuego* interfaz = DarInterfazJuego();
        const TRefEnte bajo = interfaz->DarRefBajoPuntero();
        const TRefEnte rotulo = interfaz->DarRefRotuloTropa();
        if (tropa) {
            return ResolverTropa(DarMundo(), bajo) == ente && rotulo.tipo == REF_TROPA &&
                   rotulo.id == ente->DarHandle();
        }
        const TRefEnte suya{ente->DarHandle(), REF_ESTRUCTURA};
        return bajo == suya && rotulo == suya;
    }

    // The pointer over the middle of the gate's outline until the attack pointer shows; then a
    // click of the order button there until the cohort targets the gate, and one of the selection
    // button until the gate alone is selected.
    bool Puerta(const prueba::TCapturaX& c) {
        TPuntoX p;
        if (!EnVistaAbsoluto(CentroContorno(*puerta), c, &p)) return false;
        if (visto.atacarEnPuerta < 0) {
            if (frames == 1) return pantalla.MoverPuntero(ventana, p.x, p.y);
            const int atacar = cursor.PixelesDeColor(kColorAtacar);
            const TRefEnte bajo = DarInterfazJuego()->DarRefBajoPuntero();
            visto.puertaBajoPuntero = bajo.tipo == REF_ESTRUCTURA && bajo.id == puerta->DarHandle();
            if (atacar < 30 && frames < kFramesCursor) return true;
            visto.atacarEnPuerta = atacar;
            frames = 0;
            return pantalla.Clic(ventana, p.x, p.y, 3);
        }
        if (!visto.cohorteContraPuerta) {
            visto.cohorteContraPuerta = cohorte->DarIdObjetivo() == puerta->DarHandle();
            if (!visto.cohorteContraPuerta && frames < kFramesClic) return true;
            frames = 0;
            return visto.cohorteContraPuerta && pantalla.Clic(ventana, p.x, p.y, 1);
        }
        const std::vector<TRefEnte*>& seleccion = DarInterfazJuego()->DarSeleccion();
        visto.puertaSeleccionada = seleccion.size() == 1 &&
                                   seleccion.front()->tipo == REF_ESTRUCTURA &&
                                   seleccion.front()->id == puerta->DarHandle();
        return !visto.puertaSeleccionada && frames < kFramesClic;
    }

    // A building's outline is the surface a pointer picks it by; its middle, in the world.
    static TVector3 CentroContorno(const CEstructura& estructura) {
        const CVectorDinamico<TVector3>& contorno = estructura.DarContorno();
        TVector3 centro{0.0f, 0.0f, 0.0f};
        const int n = contorno.DarNumElementos();
        for (int i = 0; i < n; i++) {
            centro.x += contorno[i].x / float(n);
            centro.y += contorno[i].y / float(n);
            centro.z += contorno[i].z / float(n);
        }
        return centro;
    }

    // The pointer over the yard until the forbidden pointer shows (or the frames run out), then
    // over open ground for a few frames; the cursor the server shows is read at each.
    bool Puntero(const prueba::TCapturaX& c) {
        const bool campo = visto.prohibidoEnPatio >= 0;
        if (frames == 1) {
            TPuntoX p;
            const TVector3 destino =
                campo ? Punto(kCampoX, 0.5f, kCampoZ) : Punto(kPatioX, 0.5f, kPatioZ);
            return EnVista(destino, c, &p) && pantalla.MoverPuntero(ventana, p.x, p.y);
        }
        const int prohibido = cursor.PixelesDeColor(kColorProhibido);
        if (!campo) {
            if (prohibido < 30 && frames < kFramesCursor) return true;
            visto.prohibidoEnPatio = prohibido;
            frames = 0;
            return true;
        }
        if (frames < kFramesCampo) return true;
        visto.prohibidoEnCampo = prohibido;
        return false;
    }

    // The camera over the gate, as a player scrolls there.
    bool Mirar(CMundo& mundo) {
        DarCamaraJuego()->MirarPunto(CrearVector2D(kMiraX, kMiraZ), false, true);
        const CMundo::TNodoEnte* nodo = mundo.DarNombresEntes().BuscarElemento("PuertaCastro");
        puerta = nodo != nullptr ? dynamic_cast<CEstructura*>(nodo->elemento) : nullptr;
        mirando = true;
        frames = 0;
        nodo = mundo.DarNombresEntes().BuscarElemento("PrimeraCohorte");
        cohorte = nodo != nullptr ? dynamic_cast<CTropa*>(nodo->elemento) : nullptr;
        if (cohorte == nullptr) return false;
        DarInterfazJuego()->SeleccionarEnte(cohorte, true);
        return puerta != nullptr && puerta->DarContorno().DarNumElementos() > 2;
    }

    // The walkway of every wall cell in the view, and whether the screen shows stone there; the
    // wood about the gate's middle.
    bool Castro(const prueba::TCapturaX& c) {
        for (int z = kFuerteZ0; z <= kFuerteZ1; z++) {
            for (int x = kFuerteX0; x <= kFuerteX1; x++) {
                if (x != kFuerteX0 && x != kFuerteX1 && z != kFuerteZ0 && z != kFuerteZ1) continue;
                TPuntoX p;
                if (!EnVista(Punto(float(x) + 0.5f, 2.0f, float(z) + 0.5f), c, &p)) continue;
                visto.celdasMuro++;
                visto.celdasPiedra += CercaDe(c, p.x, p.y, 2, EsPiedra) > 0 ? 1 : 0;
            }
        }
        TPuntoX p;
        const TVector3 centro = puerta->DarPosicion3D();
        // The leaves stand in the shade; the roof over the lintel catches the light.
        const float tejado = modelos_muestra::kCimaPuerta + 0.3f;
        if (EnVista(Punto(centro.x, tejado, centro.z), c, &p)) {
            visto.maderaPuerta = CercaDe(c, p.x, p.y, 16, EsMadera);
        }
        prueba::GuardarCaptura("castro-puerta", c);
        castroVisto = true;
        frames = 0;
        return true;
    }

    static TVector3 Punto(float x, float alto, float z) { return TVector3{x, alto, z}; }
    bool EnVista(const TVector3& punto, const prueba::TCapturaX& c, TPuntoX* p) {
        TVector3 suelo = punto;
        suelo.y += DarMundo()->DarAlturasTerreno().DarAltura(punto.x, punto.z);
        return EnVistaAbsoluto(suelo, c, p);
    }
    bool EnVistaAbsoluto(const TVector3& punto, const prueba::TCapturaX& c, TPuntoX* p) {
        TPuntoPantalla pantallaPunto;
        CRenderContext* contexto = DarContextoRender();
        if (contexto == nullptr || !contexto->ProyectarPunto(punto, &pantallaPunto)) return false;
        p->x = int(pantallaPunto.x);
        p->y = int(pantallaPunto.y);
        return p->x >= 0 && p->y >= 0 && p->x < c.ancho && p->y < c.alto;
    }
    prueba::PantallaX pantalla;
    Window ventana = 0;
    CursorX cursor;
    bool mirando = false;
    bool castroVisto = false;
    int32_t frames = 0;
    int objetivo = 0;  // the hovered entity of the walk; kNumObjetivosRotulo once it is over
    int etapaRotulo = 0;
    CEstructura* puerta = nullptr;
    CTropa* cohorte = nullptr;
    CCivilizacion* revelada = nullptr;  // the side revealed while its troop is hovered
};

// Where the player's side goes to look into the fort's yard (its gate's west side), the yard's
// middle the camera looks at, and the frames the march may take (well over its steps).
constexpr float kAntePuertaX = 38.0f;
constexpr float kAntePuertaZ = 43.0f;
constexpr float kPatioMedioX = 48.0f;
constexpr float kPatioMedioZ = 43.0f;
constexpr int32_t kFramesMarcha = 6000;
// Frames the camera and the loaded game may take to reach the screen.
constexpr int32_t kFramesCarga = 60;

// How near the picture's edge a soldier's chest may lie and still count as in the picture.
constexpr int kMediaPecho = 2;

// How the player is shown one soldier of another side: his shown mark, his body drawn, his
// troop's dot on the minimap, and whether he is shown with his chest inside the picture.
struct TVistoSoldado {
    bool mostrado = false;
    bool dibujado = false;
    bool enMinimapa = false;
    bool enPantalla = false;
};

// The Gauls' soldiers seen in the yard before the save, the same soldiers' marks in the loaded
// game before it plays a tick, and their picture once the loaded game shows; the saved and the
// loaded game's first ticks.
struct TVistoCarga {
    std::vector<TVistoSoldado> antes;
    std::vector<TVistoSoldado> cargados;
    std::vector<TVistoSoldado> despues;
    int32_t tickGuardado = -1;
    int32_t tickCargado = -1;
    int inicios = 0;
    bool guardada = false;
};

// The sample mission's player's side sent to the fort's gate; once it sees Gauls in the yard the
// camera looks there, the game is saved and loaded through the game's own request, and the
// loaded game's first frames are read again.
class CCargaEnPantalla final : public CModoPorPasos {
public:
    static inline TVistoCarga visto;

    int32_t Init(int32_t argumento) override {
        visto.inicios++;
        return CModoAplicacionJuego::Init(argumento);
    }
    static CModoAplicacionJuego* Crear() { return new CCargaEnPantalla(); }

private:
    bool Paso(CMundo& mundo) override {
        frames++;
        if (visto.inicios > 1) return Cargada(mundo);
        if (!enviada) return Enviar();
        if (frames > kFramesMarcha) return false;
        if (!mirando) {
            if (!SeVeElPatio(mundo)) return true;
            DarCamaraJuego()->MirarPunto(CrearVector2D(kPatioMedioX, kPatioMedioZ), false, true);
            mirando = true;
            frames = 0;
            return true;
        }
        if (frames < kFramesPaso) return true;
        prueba::TCapturaX c;
        if (!Capturar(&c)) return frames < kFramesCarga;
        visto.antes = Vistos(mundo, c);
        visto.tickGuardado = mundo.DarTicks();
        prueba::GuardarCaptura("carga-patio-guardado", c);
        visto.guardada = DarGrabadorReproductor()->GuardarPartida("Savegame\\Patio") == 0;
        if (visto.guardada) {
            static_cast<void>(PonerPeticion(PETICION_CARGAR_PARTIDA, "Savegame\\Patio.gam", 0));
        }
        return visto.guardada;
    }
    // The player's troops, selected as he selects them, sent to the gate.
    bool Enviar() {
        CInterfazJuego* interfaz = DarInterfazJuego();
        interfaz->DeseleccionarTipo(-1);
        CCivilizacion* local = DarCivilizacionLocal(0);
        for (CIteradorLista<CTropa*> t(&local->DarTropas()); !t.Terminado(); t.Siguiente()) {
            interfaz->SeleccionarEnte(t.DarElemento(), true);
        }
        interfaz->OrdenMoverAPunto(CrearVector2D(kAntePuertaX, kAntePuertaZ), -1, 0, false, false);
        interfaz->DeseleccionarTipo(-1);
        enviada = true;
        frames = 0;
        return true;
    }
    // The loaded game, the camera where it was, once a few frames have shown it.
    bool Cargada(CMundo& mundo) {
        if (!mirandoCargada) {
            // The marks as loaded, before a tick of play can bring another Gaul into sight.
            visto.tickCargado = mundo.DarTicks();
            visto.cargados = Vistos(mundo, prueba::TCapturaX{});
            DarCamaraJuego()->MirarPunto(CrearVector2D(kPatioMedioX, kPatioMedioZ), false, true);
            mirandoCargada = true;
            frames = 0;
            return true;
        }
        if (frames < kFramesPaso) return true;
        prueba::TCapturaX c;
        if (!Capturar(&c)) return frames < kFramesCarga;
        visto.despues = Vistos(mundo, c);
        prueba::GuardarCaptura("carga-patio-cargado", c);
        return false;
    }
    bool Capturar(prueba::TCapturaX* c) {
        ventana = ventana != 0 ? ventana : pantalla.BuscarVentana("Varnholt");
        return ventana != 0 && pantalla.Capturar(ventana, *c);
    }
    // The soldier stands inside the fort's wall ring.
    static bool EnPatio(const CUnidad& soldado) {
        const int x = soldado.DarCasillaX();
        const int z = soldado.DarCasillaY();
        return x > kFuerteX0 && x < kFuerteX1 && z > kFuerteZ0 && z < kFuerteZ1;
    }
    template <typename Visita>
    static void Ajenos(CMundo& mundo, Visita visita) {
        CCivilizacion* local = DarCivilizacionLocal(0);
        CVectorDinamico<CCivilizacion*>& civilizaciones = mundo.DarCivilizaciones();
        for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
            if (civilizaciones[i] == local) continue;
            for (auto* t = civilizaciones[i]->DarTropas().DarCabeza(); t; t = t->siguiente) {
                for (auto* u = t->elemento->DarUnidades().DarCabeza(); u; u = u->siguiente) {
                    visita(*t->elemento, *u->elemento);
                }
            }
        }
    }
    // A soldier of another side inside the yard is shown to the player.
    static bool SeVeElPatio(CMundo& mundo) {
        bool visto = false;
        Ajenos(mundo, [&](const CTropa&, const CUnidad& soldado) {
            visto = visto || (EnPatio(soldado) &&
                              (soldado.DarMarcasVista() & MARCA_VISTA_MOSTRADA) != 0);
        });
        return visto;
    }
    // Every soldier of the other sides, in the world's order: how the player is shown him.
    std::vector<TVistoSoldado> Vistos(CMundo& mundo, const prueba::TCapturaX& c) {
        std::vector<TVistoSoldado> vistos;
        const int jugador = DarCivilizacionLocal(0)->DarJugador();
        Ajenos(mundo, [&](const CTropa& tropa, CUnidad& soldado) {
            TVistoSoldado v;
            v.mostrado = (soldado.DarMarcasVista() & MARCA_VISTA_MOSTRADA) != 0;
            IObjetoGrafico* modelo =
                soldado.DarCuerpo() != nullptr ? soldado.DarCuerpo()->DarGrafico() : nullptr;
            v.dibujado = modelo != nullptr && modelo->EstaVisible();
            v.enMinimapa = tropa.EsVisiblePara(jugador);
            TVector3 pecho = soldado.DarPosicion3D();
            pecho.y += 1.2f;
            TPuntoPantalla punto;
            v.enPantalla = v.mostrado && DarContextoRender()->ProyectarPunto(pecho, &punto) &&
                           punto.x >= kMediaPecho && punto.y >= kMediaPecho &&
                           punto.x < float(c.ancho - kMediaPecho) &&
                           punto.y < float(c.alto - kMediaPecho);
            vistos.push_back(v);
        });
        return vistos;
    }

    prueba::PantallaX pantalla;
    Window ventana = 0;
    int32_t frames = 0;
    bool enviada = false;
    bool mirando = false;
    bool mirandoCargada = false;
};

// The sample mission in a folder of its own, its opening flight left out of the copy's script:
// the flight holds the camera and the interface, and what is looked at here is play.
class CastroEnPantalla : public ProgramaEnCarpeta {
protected:
    CastroEnPantalla() : ProgramaEnCarpeta("castro_pantalla_") {}
    void SetUp() override {
        ProgramaEnCarpeta::SetUp();
        // The OpenGL device on the test's X display, not the recording one.
        unsetenv("SDL_VIDEODRIVER");
        const std::filesystem::path script = carpeta / "Data/Misiones/Romanos/Romanos01.scr";
        std::ifstream entrada(script, std::ios::binary);
        std::string texto((std::istreambuf_iterator<char>(entrada)), {});
        const std::string vuelo = "Trigger \"Presentacion\" [Activo] (TRUE)";
        const size_t donde = texto.find(vuelo);
        ASSERT_NE(donde, std::string::npos) << "the script's opening flight";
        texto.replace(donde, vuelo.size(), "Trigger \"Presentacion\" [Activo] (FALSE)");
        std::ofstream(script, std::ios::binary | std::ios::trunc) << texto;
    }
};

TEST_F(CastroEnPantalla, HoverLabelsAndSelectsBuildingsThenWallAndGateShowAndTheGateIsAttacked) {
    servicios->crearModoJuego = CCastroEnPantalla::Crear;
    CCastroEnPantalla::visto = TVistoCastro{};
    EXPECT_EQ(WinMain(nullptr, "-juego -nonStop -mision:Misiones\\Romanos\\Romanos01.MSS"), 0);
    EXPECT_TRUE(cajas.empty()) << cajas.front();
    const TVistoCastro& visto = CCastroEnPantalla::visto;
    EXPECT_GE(visto.celdasMuro, 12) << "wall cells in the view";
    EXPECT_GE(visto.celdasPiedra * 4, visto.celdasMuro * 3)
        << visto.celdasPiedra << " of " << visto.celdasMuro << " wall cells show stone";
    EXPECT_GE(visto.maderaPuerta, 100) << "wood pixels about the gate's top and its roof";
    EXPECT_GE(visto.prohibidoEnPatio, 30) << "no forbidden pointer over the closed fort's yard";
    EXPECT_EQ(visto.prohibidoEnCampo, 0) << "a forbidden pointer over open ground";
    EXPECT_TRUE(visto.puertaBajoPuntero) << "the gate is not the entity under the pointer";
    EXPECT_GE(visto.atacarEnPuerta, 30) << "no attack pointer over the gate";
    EXPECT_TRUE(visto.cohorteContraPuerta)
        << "the order button did not send the cohort at the gate";
    EXPECT_TRUE(visto.puertaSeleccionada) << "the selection button did not select the gate";
    EXPECT_TRUE(visto.nadaSeleccionado);
    for (int i = 0; i < kNumObjetivosRotulo; i++) {
        const TObjetivoRotulo& o = kObjetivosRotulo[i];
        const TVistoRotulo& rotulo = visto.rotulos[i];
        SCOPED_TRACE(o.nombre);
        EXPECT_TRUE(rotulo.bajoPuntero) << "not under the pointer, or without its label";
        EXPECT_GE(rotulo.oroEncima, 20) << "no golden label text about its place";
        EXPECT_LE(rotulo.oroAntes * 4, rotulo.oroEncima) << "as golden with the pointer elsewhere";
        EXPECT_FALSE(rotulo.texto.empty());
        EXPECT_EQ(rotulo.texto.find(u"LTEXT_"), std::u16string::npos) << "a text key shows";
        if (!o.tropa) EXPECT_TRUE(rotulo.seleccionado) << "the selection button did not select it";
        if (o.deMadera) EXPECT_GE(rotulo.madera, 400) << "wood pixels about its middle";
    }
}

// The player's side at the fort's gate sees Gauls in its yard when the game is saved: after the
// load through the game's own request, every soldier of another side is shown, drawn and on the
// minimap as before the save, and looks in the picture as he did.
TEST_F(CastroEnPantalla, EnemiesSeenInTheYardBeforeASaveAreDrawnAsBeforeAfterItsLoad) {
    servicios->crearModoJuego = CCargaEnPantalla::Crear;
    CCargaEnPantalla::visto = TVistoCarga{};
    EXPECT_EQ(WinMain(nullptr, "-juego -nonStop -mision:Misiones\\Romanos\\Romanos01.MSS"), 0);
    EXPECT_TRUE(cajas.empty()) << cajas.front();
    const TVistoCarga& visto = CCargaEnPantalla::visto;
    ASSERT_TRUE(visto.guardada) << "the player's side never saw into the yard, or no save";
    ASSERT_EQ(visto.inicios, 2) << "the load was not carried out";
    ASSERT_EQ(visto.tickCargado, visto.tickGuardado) << "the loaded game played before it was read";
    ASSERT_EQ(visto.cargados.size(), visto.antes.size()) << "soldiers of the other sides";
    ASSERT_EQ(visto.despues.size(), visto.antes.size()) << "soldiers of the other sides";
    // The loaded game plays a few ticks before its picture can be read, and a soldier walks in
    // them: the picture is not compared pixel for pixel, only that the soldiers shown in it then
    // are still shown there.
    int enPantalla = 0;
    for (size_t i = 0; i < visto.antes.size(); i++) {
        const TVistoSoldado& antes = visto.antes[i];
        const TVistoSoldado& cargado = visto.cargados[i];
        SCOPED_TRACE("soldier " + std::to_string(i));
        EXPECT_EQ(cargado.mostrado, antes.mostrado);
        EXPECT_EQ(cargado.dibujado, antes.dibujado);
        EXPECT_EQ(cargado.enMinimapa, antes.enMinimapa);
        if (antes.enPantalla && visto.despues[i].enPantalla) enPantalla++;
    }
    EXPECT_GT(enPantalla, 0) << "no soldier of another side shown in the picture";
}

}  // namespace
