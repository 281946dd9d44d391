/*
 * Turns the calls a cut-scene script makes into lines of text that a test can compare word for
 * word. CModoEscenaPrueba hands out its own camera and interface; each call on them is formatted
 * by Linea, with Texto for points and Numero for handles, and appended to a journal owned by the
 * test. Mode, camera and interface hold separate journal pointers, which have to be set before the
 * first call, and to the same journal if the order between them matters. The spacing and the words
 * of the lines are what the tests expect, so changing a format here breaks them.
 */
#pragma once
// A game mode for the cut-scene built-ins: its camera and its interface's cut-scene side write
// every call they get into one journal, and it keeps the flag bits the logic stop sets.
#include <sstream>
#include <string>

#include "script/Handle.h"
#include "tests/world/ServiciosPrueba.h"
#include "world/IEscenaInterfaz.h"

namespace prueba {

// Default stream formatting keeps six significant digits and drops trailing zeros, so the point 1,
// 2, 3 reads "(1 2 3)" and 0.6f reads 0.6.
inline std::string Texto(const TVector3& v) {
    std::ostringstream texto;
    texto << "(" << v.x << " " << v.y << " " << v.z << ")";
    return texto.str();
}

// Every argument after the name, separated by spaces.
template <class... Valores>
std::string Linea(const std::string& nombre, const Valores&... valores) {
    // Flags come out as 1 or 0, since the stream is not set to print words: Linea("mirar", 7, 8,
    // false, true) gives "mirar 7 8 0 1".
    std::ostringstream texto;
    texto << nombre;
    ((texto << " " << valores), ...);
    return texto.str();
}

// Journal lines name a handle by its number; -1 stands for none.
inline int32_t Numero(const CHandleBool* handle) {
    return handle ? handle->DarNumero() : -1;
}

class CCamaraGrabada : public CCamaraPrueba {
public:
    void MirarPunto(const TVector2D& punto, bool suave, bool restablecer) override {
        // Passed on to the base camera as well, so that the point looked at can be read back
        // later.
        CCamaraPrueba::MirarPunto(punto, suave, restablecer);
        Anotar(diario, Linea("mirar", punto.x, punto.z, suave, restablecer));
    }
    void PararMovimiento() override { Anotar(diario, "parar"); }
    void PonerModoJuego(bool juego) override { Anotar(diario, Linea("modo", juego)); }
    void MirarLibrePosDireccion(const TVector3& p, const TVector3& d) override {
        Anotar(diario, Linea("libre direccion", Texto(p), Texto(d)));
    }
    void MirarLibrePosPunto(const TVector3& p, const TVector3& q) override {
        Anotar(diario, Linea("libre punto", Texto(p), Texto(q)));
    }
    void MirarLibrePosOrientacion(const TVector3& p, float a, float b, float c) override {
        Anotar(diario, Linea("libre orientacion", Texto(p), a, b, c));
    }
    void EncolarColocacion(const TVector3& p, const TVector3& q) override {
        Anotar(diario, Linea("colocacion", Texto(p), Texto(q)));
    }
    void EncolarPuntoMira(const TVector3& p, float t) override {
        Anotar(diario, Linea("punto mira", Texto(p), t));
    }
    void EncolarPuntoPosicion(const TVector3& p, float t) override {
        Anotar(diario, Linea("punto posicion", Texto(p), t));
    }
    void EncolarRecorridoPosicion(const TNodoCamara* nodos, int32_t numero) override {
        std::string linea = Linea("recorrido", numero);
        for (int32_t i = 0; i < numero; i++) {
            // Linea puts a space before each value, so substr(1) cuts it off: a time of 4 joins on
            // as "@4". With no nodes the line is just "recorrido 0".
            linea += " " + Texto(nodos[i].punto) + "@" + Linea("", nodos[i].tiempo).substr(1);
        }
        Anotar(diario, linea);
    }
    void EncolarModoJuego(bool juego) override { Anotar(diario, Linea("encolar modo", juego)); }
    void EncolarPausa(float ms) override { Anotar(diario, Linea("pausa", ms)); }
    void EncolarMirarEnte(const char* nombre) override {
        Anotar(diario, Linea("mirar ente", nombre));
    }
    void EncolarTrayectoria(const char* nombre, bool a, bool b, float c, float d) override {
        Anotar(diario, Linea("trayectoria", nombre, a, b, c, d));
    }
    void EncolarTrayectoriaMirarEnte(const char* nombre, bool a, bool b, float c,
                                     float d) override {
        Anotar(diario, Linea("trayectoria ente", nombre, a, b, c, d));
    }
    // Placements are found by their exact name here.
    TColocacionCamara* BuscarColocacion(const char* nombre) const override {
        // The camera keeps the placements and the caller only borrows the pointer; null means no
        // such name. Lookups leave no line in the journal.
        for (const auto& colocacion : colocaciones) {
            if (std::string(colocacion->nombre) == nombre) {
                return colocacion.get();
            }
        }
        return nullptr;
    }
    void CrearSplines() override { Anotar(diario, "splines"); }
    void EjecutarOrdenes() override { Anotar(diario, "ejecutar"); }
    void VaciarOrdenes() override { Anotar(diario, "vaciar"); }
    void PonerHandleFin(CHandleBool* handle) override {
        Anotar(diario, Linea("fin", Numero(handle)));
    }

    TDiario* diario = nullptr;
};

class CEscenaGrabada : public IEscenaInterfaz {
public:
    void BloquearInterfaz(bool b) override { Anotar(diario, Linea("bloquear", b)); }
    void OcultarInterfaz(bool b) override { Anotar(diario, Linea("ocultar", b)); }
    void ActivarCinemascope(bool b) override { Anotar(diario, Linea("cinemascope", b)); }
    void ActivarPresentacion(bool b, const char* t1, const char* t2, CHandleBool* h) override {
        Anotar(diario, Linea("presentacion", b, t1, t2, Numero(h)));
    }
    void PonerHandleInterrupcion(CHandleBool* h) override {
        Anotar(diario, Linea("interrupcion", Numero(h)));
    }
    void AnyadirLocucion(const char* sonido, const char* texto, uint32_t ms, int32_t ancho,
                         int32_t alto) override {
        // The brackets keep an empty sound name visible, as in "locucion [] Ave 100 0 0".
        Anotar(diario, Linea("locucion", std::string("[") + sonido + "]", texto, ms, ancho,
                             alto));
    }
    void VaciarLocuciones() override { Anotar(diario, "vaciar locuciones"); }
    void AnyadirPuntoSincronia() override { Anotar(diario, "sincronia"); }
    void PonerHandleEsperaSincronizacion(CHandleBool* h) override {
        Anotar(diario, Linea("espera", Numero(h)));
    }

    TDiario* diario = nullptr;
};

class CModoEscenaPrueba : public CModoJuegoPrueba {
public:
    // This getter and the next lend out members, so the pointers last only as long as the mode
    // does.
    ICamara* DarCamara() override { return &camaraGrabada; }
    IEscenaInterfaz* DarEscenaInterfaz() override { return &escena; }
    void BloquearComportamientos(bool b) override { Anotar(diario, Linea("comportamientos", b)); }
    void PararLogica(bool b) override { Anotar(diario, Linea("parar logica", b)); }

    CCamaraGrabada camaraGrabada;
    CEscenaGrabada escena;
};

}  // namespace prueba
