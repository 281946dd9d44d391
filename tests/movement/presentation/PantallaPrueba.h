/*
 * Lets presentation code run without a device and leaves what it did in public vectors that tests
 * read. CContextoPantalla takes the drawing calls, while CTablaPrueba holds the registered
 * elements and drives them through Frame, which places the icons before it steps all elements.
 * CInterfazPantalla owns that table and supplies the input state, and CModoPantalla wraps the
 * interface as a game mode. CEscenarioPantalla owns the marker effect manager and notes lines and
 * rings. The records of calls keep growing during a test, so counts are cumulative; only the list
 * of shown icons is rebuilt on each Frame.
 */
#pragma once
// Recording stand-ins of what the troop overlays draw on and read: a 640 x 480 screen whose camera
// looks straight down (map point (x, z) is pixel (10 x, 10 z)), an interface with a mouse, Shift
// and flags, a game mode that holds it, a drawing table that places icons like the interface's,
// a visual world that keeps route lines and rings and can fail every model, and an effect manager
// that keeps each effect's points.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/Lista.h"
#include "map/IRenderContext.h"
#include "movement/presentation/IObjetos3D.h"
#include "movement/presentation/IconosTropa.h"
#include "tests/movement/ServiciosCuerpoPrueba.h"
#include "tests/world/ModoJuegoPrueba.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"

namespace prueba {

constexpr int32_t kAnchoPantalla = 640;
constexpr int32_t kAltoPantalla = 480;

// 2D and 3D drawings go to separate vectors, each in call order, so a test can check both what was
// drawn and what came first.
class CContextoPantalla : public IRenderContext {
public:
    // One 2D drawing: que is the kind that Contar looks for, p1 and p2 are the corners as passed,
    // and uv stays at its default for kinds without a texture.
    struct TDibujo {
        std::string que;
        TPuntoPantalla p1;
        TPuntoPantalla p2;
        uint32_t color;
        // The texture's part a textured quad shows.
        TRectTextura uv;
    };
    // Answers that there is no ray and leaves both output vectors untouched, so callers must not
    // read them.
    bool DarRayoPantalla(float, float, TVector3*, TVector3*) const override { return false; }
    // A line or circle of the debug view.
    struct TDibujo3D {
        std::string que;
        TVector3 a;
        TVector3 b;
        float radio;
        uint32_t color;
    };
    void DibujarLinea3D(const TVector3& a, const TVector3& b, uint32_t color) override {
        dibujos3D.push_back({"linea", a, b, 0.0f, color});
    }
    // A circle has one point, so the centre fills both a and b; the orientation is not kept.
    void DibujarCirculo3D(const TVector3& centro, float radio, const TCuaternion&,
                          uint32_t color) override {
        dibujos3D.push_back({"circulo", centro, centro, radio, color});
    }
    // Polygons leave no record, so a test cannot count them through Dibujos3D.
    void DibujarPoligono3D(int, const TVector3*, uint32_t) override {}
    // Height plays no part and the projection succeeds even off the screen: (5, 3, 5) gives pixel
    // (50, 50) and (-1, 0, 0) gives (-10, 0).
    bool ProyectarPunto(const TVector3& punto, TPuntoPantalla* pantalla) const override {
        *pantalla = TPuntoPantalla{punto.x * 10.0f, punto.z * 10.0f};
        return true;
    }
    void DarViewport(TRectViewport* viewport) const override {
        *viewport = TRectViewport{0, 0, kAnchoPantalla, kAltoPantalla};
    }
    void DibujarRectangulo(const TPuntoPantalla& p1, const TPuntoPantalla& p2, uint32_t color,
                           bool) override {
        dibujos.push_back({"rectangulo", p1, p2, color, {}});
    }
    void DibujarMarcoRelieve(float x0, float y0, float x1, float y1, uint32_t color) override {
        dibujos.push_back({"relieve", {x0, y0}, {x1, y1}, color, {}});
    }
    void DibujarQuadTexturado2D(const TPuntoPantalla& p1, const TPuntoPantalla& p2,
                                const TRectTextura& uv, uint32_t color, CSuperficie* textura,
                                int32_t) override {
        // The kind tells whether a texture came with the call: a null one is recorded as "quad",
        // any other as "textura". The pointer itself is not kept.
        dibujos.push_back({textura ? "textura" : "quad", p1, p2, color, uv});
    }
    void ImprimirTexto(int32_t x, int32_t y, uint32_t, const char* texto) override {
        // Only the row goes before the text, so "Hola" at (15, 20) is kept as "20 Hola" and tests
        // do not depend on the column.
        textos.push_back(std::to_string(y) + " " + texto);
        (void)x;
    }
    int Contar(const std::string& que) const {
        int n = 0;
        for (const TDibujo& dibujo : dibujos) {
            // The comparison adds 1 or 0; the kind must match exactly.
            n += dibujo.que == que;
        }
        return n;
    }

    // The 3D drawings of a kind in a colour.
    std::vector<TDibujo3D> Dibujos3D(const std::string& que, uint32_t color) const {
        std::vector<TDibujo3D> hechos;
        for (const TDibujo3D& dibujo : dibujos3D) {
            if (dibujo.que == que && dibujo.color == color) {
                hechos.push_back(dibujo);
            }
        }
        return hechos;
    }

    std::vector<TDibujo> dibujos;
    std::vector<TDibujo3D> dibujos3D;
    std::vector<std::string> textos;
};

// Elements and icons are held as plain pointers that the table does not own, so each must stay
// alive while it is registered.
class CTablaPrueba : public IObjetos3D {
public:
    int32_t Registrar(CElementoVisual* elemento) override {
        elementos.push_back(elemento);
        // The cast relies on an element that reports ELEMENTO_ICONOS really being a CIconosTropa.
        // Such an element stands in both lists: iconos for placing, elementos for the frame step.
        if (elemento->DarClase() == ELEMENTO_ICONOS) {
            iconos.push_back(static_cast<CIconosTropa*>(elemento));
        }
        porId[siguienteId] = elemento;
        // Ids count up from 0 and are not reused after Quitar, so 0 is a valid id.
        return siguienteId++;
    }
    // The element leaves both lists.
    void Quitar(int32_t id) override {
        quitados.push_back(id);
        // The porId entry outlives the removal. An id that was not given out yields a null
        // element, which matches nothing in the two lists, yet it is still noted in quitados.
        CElementoVisual* elemento = porId[id];
        std::erase(elementos, elemento);
        // The icon pointer is converted to its base before comparing, because porId holds base
        // pointers.
        std::erase_if(iconos, [elemento](CIconosTropa* icono) {
            return static_cast<CElementoVisual*>(icono) == elemento;
        });
    }
    CLista<CIconosTropa*>* DarIconosMostrados() override { return &mostrados; }
    float DarReloj() const override { return reloj; }
    CSuperficie* CargarTextura(const char* nombre) override {
        // The name is noted before the lookup, so requests that end in null are recorded too.
        texturas.push_back(nombre);
        if (auto hecha = hechas.find(nombre); hecha != hechas.end()) {
            return hecha->second;
        }
        // The address of reloj is merely a handy non-null value: it may be compared with null but
        // must not be used as a surface.
        return conTexturas ? reinterpret_cast<CSuperficie*>(&reloj) : nullptr;
    }
    void Imprimir(IRenderContext*, float x, float y, const char* texto) override {
        // The casts cut the fraction, so "3" at (12.9, 40.2) is kept as "12,40 3".
        impresos.push_back(std::to_string(int(x)) + "," + std::to_string(int(y)) + " " + texto);
    }
    uint32_t DarColor(int32_t, bool resaltado) const override {
        // Two fixed colours let a test tell highlighted from plain; the first argument has no
        // influence.
        return resaltado ? 0xFFFFFFFF : 0xFF123456;
    }
    uint32_t DarTiempoFrame() const override { return tiempo; }
    int32_t DarTipoPartida() const override { return tipoPartida; }

    // The frame as the interface runs it: icons placed in registration order, then every
    // element's frame step.
    void Frame(IRenderContext* contexto) {
        // While an icon is being placed, mostrados holds just the visible icons registered before
        // it, which is why it is emptied first and filled one by one. Neither Posicionar nor
        // ActualizarFrame may register or remove elements, since that would invalidate the loops
        // over these vectors.
        mostrados.Vaciar();
        for (CIconosTropa* icono : iconos) {
            icono->Posicionar(contexto);
            if (icono->EstaVisible()) {
                mostrados.Anyadir(icono);
            }
        }
        for (CElementoVisual* elemento : elementos) {
            // Every element gets the same fixed 0.5; a test that needs another value calls
            // ActualizarFrame itself.
            elemento->ActualizarFrame(contexto, 0.5f);
        }
    }

    std::vector<CElementoVisual*> elementos;
    std::vector<CIconosTropa*> iconos;
    std::vector<int32_t> quitados;
    std::map<int32_t, CElementoVisual*> porId;
    std::vector<std::string> texturas;
    std::vector<std::string> impresos;
    CLista<CIconosTropa*> mostrados;
    int32_t siguienteId = 0;
    float reloj = 0.0f;
    uint32_t tiempo = 0;
    int32_t tipoPartida = IObjetos3D::kTipoPartidaMision;
    // Off makes CargarTextura return null for names that are not in hechas.
    bool conTexturas = true;
    // Textures a test made on a real device, by file name; the others only stand in for a
    // recording context's.
    std::map<std::string, CSuperficie*> hechas;
};

// The input fields are public, so a test sets them directly and the next query sees the change.
// The table lives inside the interface and dies with it.
class CInterfazPantalla : public CInterfazJuegoMuda {
public:
    TPuntoRaton DarRaton() const override { return raton; }
    bool RatonBloqueado() const override { return bloqueado; }
    bool ShiftPulsado() const override { return shift; }
    int32_t DarAnchoPantalla() const override { return kAnchoPantalla; }
    int32_t DarAltoPantalla() const override { return kAltoPantalla; }
    bool EnVista(float x, float y) const override {
        // The far edges are outside: x = 639.5 is in view, x = 640 is not.
        return x >= 0.0f && y >= 0.0f && x < kAnchoPantalla && y < kAltoPantalla;
    }
    uint32_t DarFlagsInterfaz() const override { return flags; }
    bool CamaraEnModoJuego() const override { return modoJuego; }
    IObjetos3D* DarObjetos3D() override { return &tabla; }

    TPuntoRaton raton;
    bool bloqueado = false;
    bool shift = false;
    uint32_t flags = 0;
    bool modoJuego = true;
    CTablaPrueba tabla;
};

using CModoPantalla = CModoJuegoCon<CInterfazPantalla>;

// The effect manager of the markers: it also keeps the points each effect holds.
class CGestorMarcasPrueba : public CGestorEfectosRegistro {
public:
    void AnyadirPuntoEfecto(int32_t id, TPuntoEfecto* punto) override {
        // The pointer is kept, not a copy, so a test reads the point's current values and the
        // point must still exist when it does.
        puntos[id].push_back(punto);
    }
    void QuitarPuntoEfecto(int32_t id, TPuntoEfecto* punto) override {
        // The id keeps its entry with an empty list once its last point goes, so tests should look
        // at the list's size and not at whether the id is present.
        std::erase(puntos[id], punto);
    }
    // The launches of a type, in order.
    std::vector<TLanzamiento> Lanzados(int32_t tipo) const {
        std::vector<TLanzamiento> deTipo;
        for (const TLanzamiento& lanzado : lanzados) {
            if (lanzado.tipo == tipo) {
                deTipo.push_back(lanzado);
            }
        }
        return deTipo;
    }

    std::map<int32_t, std::vector<TPuntoEfecto*>> puntos;
};

// Adds to the recording scenario what the overlays need; its effect manager is replaced by marcas,
// so launches made through this scenario are found there.
class CEscenarioPantalla : public CEscenarioRegistro {
public:
    IGestorEfectos* DarGestorEfectos() override { return &marcas; }
    int32_t CrearObjetoGrafico(const char* carpeta, const char* modelo) override {
        // A forced failure returns -1 before the base class is reached, so the base adds no object
        // for it.
        return fallar ? -1 : CEscenarioRegistro::CrearObjetoGrafico(carpeta, modelo);
    }
    void DibujarLineaRuta(const TVector3* puntos, int32_t n, bool cerrada,
                          bool noSeleccionada) override {
        // The points are copied because the caller's array may be gone by the time the test looks.
        lineas.push_back({std::vector<TVector3>(puntos, puntos + n), cerrada, noSeleccionada});
    }
    int32_t CrearAnillo(const TVector3&, float radio, int32_t tipo, bool) override {
        anillos.push_back({tipo, radio});
        // The id is the count after adding, so the first ring is 1 and ring id is found at
        // anillos[id - 1].
        return static_cast<int32_t>(anillos.size());
    }
    // The ring stays in anillos, which keeps later ids unique; a test compares destruidos with the
    // ids given out.
    void DestruirAnillo(int32_t id) override { destruidos.push_back(id); }

    struct TLinea {
        std::vector<TVector3> puntos;
        bool cerrada;
        bool noSeleccionada;
    };
    struct TAnillo {
        int32_t tipo;
        float radio;
    };
    bool fallar = false;
    CGestorMarcasPrueba marcas;
    std::vector<TLinea> lineas;
    std::vector<TAnillo> anillos;
    std::vector<int32_t> destruidos;
};

}  // namespace prueba
