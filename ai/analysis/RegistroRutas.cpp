#include "ai/analysis/RegistroRutas.h"

#include <cstring>
#include <new>

#include "base/Archivo.h"
#include "troops/Ruta.h"

int CRegistroRutas::Init(const CAlturasTerreno* nuevasAlturas) {
    End();
    alturas = nuevasAlturas;
    return rutas.Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0 ? 1 : 0;
}

void CRegistroRutas::End() {
    BorrarRutas();
    rutas.End();
    numRutasLeidas = 0;
}

void CRegistroRutas::BorrarRutas() {
    for (int i = 0; i < rutas.DarNumElementos(); i++) {
        delete rutas[i];
    }
}

CRuta* CRegistroRutas::NuevaRuta() {
    auto* ruta = new (std::nothrow) CRuta;
    if (!ruta || ruta->Init() != 0 || rutas.Insertar(ruta, -1) != 0) {
        delete ruta;
        return nullptr;
    }
    return ruta;
}

void CRegistroRutas::QuitarUltima() {
    const int ultima = rutas.DarNumElementos() - 1;
    if (ultima >= 0) {
        delete rutas[ultima];
        rutas.QuitarEn(ultima);
    }
}

CRuta* CRegistroRutas::DarRuta(int32_t indice) const {
    return indice >= 0 && indice < rutas.DarNumElementos() ? rutas[indice] : nullptr;
}

CRuta* CRegistroRutas::BuscarRutaPorId(int32_t id) const {
    for (int i = 0; i < rutas.DarNumElementos(); i++) {
        if (rutas[i]->DarId() == id) {
            return rutas[i];
        }
    }
    return nullptr;
}

CRuta* CRegistroRutas::BuscarRuta(const char* nombre) const {
    for (int i = 0; nombre && i < rutas.DarNumElementos(); i++) {
        const char* propio = rutas[i]->DarNombre();
        if (propio && std::strcmp(propio, nombre) == 0) {
            return rutas[i];
        }
    }
    return nullptr;
}

void CRegistroRutas::DibujarDepuracion(IRenderContext* contexto) const {
    for (int i = 0; i < rutas.DarNumElementos(); i++) {
        rutas[i]->Dibujar(contexto, alturas);
    }
}

int CRegistroRutas::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        BorrarRutas();
    }
    int resultado = 0;
    SerializarSiOk32(archivo, contexto, &resultado, &numRutasLeidas);
    SerializarVectorObjetos(archivo, contexto, &resultado, &rutas);
    return resultado;
}
