// The scenery's map objects: the object map read into static records and fixed objects, the
// object grid built over them, and their depth keys.
#include <cstring>

#include "base/Fichero.h"
#include "base/Transformacion.h"
#include "engine3d/models/InstanciaModelo.h"
#include "engine3d/models/Modelo.h"
#include "engine3d/scenery/EscenarioVisual.h"
#include "engine3d/terrain/TerrenoVisual.h"
#include "render/device/RenderDevice.h"
#include "render/draw/RenderContext.h"
#include "render/draw/Vista.h"

namespace {

constexpr const char* kCarpetaObjetosMapa = ".\\OBJMAPA\\";
constexpr char kFirmaMapaObjetos[] = "MOB";
// Entry flags.
constexpr int32_t kEntradaSinSombra = 0x1;
constexpr int32_t kEntradaFija = 0x2;
constexpr int32_t kTamNombreEntrada = 64;
// An entry's bytes: flags, name, position and angle; version 1 adds the sway.
constexpr int64_t kTamEntrada = 4 + kTamNombreEntrada + 12 + 4;
constexpr int64_t kTamBalanceo = 4;
// The model loads of static records keep a darkened copy for drawing them unseen.
constexpr int32_t kCargaEstatico = kCargaOscurecidas;

struct TColocacionEntrada {
    TVector3 posicion;
    float angulo = 0.0f;
    float balanceo = 0.0f;
};

TColocacionEntrada LeerColocacion(CFichero* fichero, int32_t version) {
    TColocacionEntrada c;
    c.posicion.x = fichero->LeerFloat();
    c.posicion.y = fichero->LeerFloat();
    c.posicion.z = fichero->LeerFloat();
    c.angulo = fichero->LeerFloat();
    if (version >= 1) {
        c.balanceo = fichero->LeerFloat();
    }
    return c;
}

// The version after the optional signature (0 without one), the file then at the entry count.
int32_t LeerCabecera(CFichero* fichero) {
    char firma[3] = {};
    if (fichero->Leer(firma, 1, 3) == 3 && std::memcmp(firma, kFirmaMapaObjetos, 3) == 0) {
        return fichero->LeerByte();
    }
    (void)fichero->Posicionar(0, FICHERO_DESDE_INICIO);
    return 0;
}

// The entry's placement with the node of the mesh: the node turned and moved by the entry.
TMatriz4 MatrizEstatico(const CModelo& modelo, const TTransformacion& entrada) {
    const auto* malla = static_cast<const TMallaEstatica*>(modelo.DarRegistroObjeto(0));
    TTransformacion t = entrada;
    if (malla->indiceHueso >= 0 && malla->indiceHueso < modelo.DarNumHuesos()) {
        const THueso& nodo = modelo.DarHueso(malla->indiceHueso);
        t = ComponerTransformacion(entrada, {nodo.rotacion, nodo.posicion});
    }
    TMatriz4 m;
    m.DesdeTransformacion(t);
    return m;
}

}  // namespace

int CEscenarioVisual::CargarMapaObjetos(const char* fichero) {
    CFichero* f = fichero ? AbrirFichero(fichero, FICHERO_LECTURA_BINARIA) : nullptr;
    if (f == nullptr) {
        return 1;
    }
    const int32_t version = LeerCabecera(f);
    const int32_t n = f->LeerEntero();
    const int64_t quedan = f->DarTamano() - f->DarPosicion();
    const int64_t tamEntrada = kTamEntrada + (version >= 1 ? kTamBalanceo : 0);
    // A count the file cannot hold is refused before anything is made.
    if (n < 0 || quedan < 0 || int64_t(n) * tamEntrada > quedan) {
        CerrarFichero(f);
        return 1;
    }
    QuitarObjetos();
    CRenderDevice* dispositivo = DarRenderDevice();
    if (dispositivo) {
        dispositivo->EmpezarAgrupacion();
    }
    estaticos.assign(size_t(n), TObjetoEstatico{});
    int32_t resultado = 0;
    for (int32_t i = 0; i < n; i++) {
        if (!CargarEntradaMapa(f, version, &estaticos[size_t(numEstaticos)])) {
            resultado = 1;
        }
    }
    CerrarFichero(f);
    if (dispositivo) {
        dispositivo->TerminarAgrupacion(false);
    }
    mapaObjetosCargado = true;
    ReconstruirRejilla();
    return resultado;
}

bool CEscenarioVisual::CargarEntradaMapa(CFichero* fichero, int32_t version,
                                         TObjetoEstatico* siguiente) {
    const int32_t flags = fichero->LeerEntero();
    char nombre[kTamNombreEntrada + 1] = {};
    (void)fichero->Leer(nombre, 1, kTamNombreEntrada);
    const bool fijo = (flags & kEntradaFija) != 0;
    CModelo* modelo = nullptr;
    const bool cargado = CargarModelo(kCarpetaObjetosMapa, nombre, &modelo,
                                      fijo ? kCargaObjetosFijos : kCargaEstatico) == 0;
    const TColocacionEntrada c = LeerColocacion(fichero, version);
    if (!cargado) {
        return false;
    }
    TCuaternion orientacion;
    orientacion.DesdeEjeAngulo(c.angulo, CrearVector3(0.0f, 1.0f, 0.0f));
    if (fijo) {
        int32_t id = -1;
        if (objetos.Crear(modelo, &arenaHuesos, kObjetoGraficoFijo, &id) != 0) {
            return false;
        }
        CObjetoGrafico* objeto = objetos.Dar(id);
        objeto->PonerTransformacion(orientacion, c.posicion);
        objeto->PonerVisible(true);
        if (flags & kEntradaSinSombra) {
            objeto->PonerSombras(-1, -1);
        }
        (void)modelo->ColocarObjetoFijo(0, terreno.get(), {orientacion, c.posicion});
        // Placed here: the fixed pass would place it again for a transform set afresh.
        objeto->LimpiarTransformacionCambiada();
        objeto->PonerBalanceo(c.balanceo);
        return true;
    }
    // Only rigid meshes are drawn from the table; any other model is left out.
    if (modelo->DarNumObjetos() < 1 || modelo->DarTipoObjeto(0) != kMallaEstatica) {
        return true;
    }
    siguiente->modelo = modelo;
    siguiente->matriz = MatrizEstatico(*modelo, {orientacion, c.posicion});
    siguiente->balanceo = c.balanceo;
    siguiente->flags = (flags & kEntradaSinSombra) ? kEstaticoSinSombra : 0;
    siguiente->orientacion = orientacion;
    siguiente->posicion = c.posicion;
    numEstaticos++;
    return true;
}

void CEscenarioVisual::QuitarObjetos() {
    SoltarDinamicos();
    rejilla = TRejillaObjetos{};
    estaticos.clear();
    numEstaticos = 0;
    mapaObjetosCargado = false;
}

// Moving objects hang in the grid's cells: they are filed again at the next frame.
void CEscenarioVisual::SoltarDinamicos() {
    for (CObjetoGrafico* objeto : objetos.DarDinamicos()) {
        objeto->QuitarDeLista();
        objeto->PonerTransformacionCambiada();
    }
}

void CEscenarioVisual::ReconstruirRejilla() {
    SoltarDinamicos();
    CRejillaObjetosEstaticos constructor;
    (void)constructor.Init(this);
    constructor.Exportar(&rejilla);
    constructor.End();
}

void CEscenarioVisual::CalcularClavesProfundidad(CRenderContext* contexto) {
    const CVista* vista = contexto ? contexto->DarVista() : nullptr;
    if (vista == nullptr) {
        return;
    }
    for (int32_t i = 0; i < numEstaticos; i++) {
        TObjetoEstatico& e = estaticos[size_t(i)];
        TVector3 mundo, enVista;
        e.modelo->DarRegistroObjeto(0)->centro.TransformarPunto(e.matriz, &mundo);
        mundo.TransformarPunto(vista->DarVista(), &enVista);
        e.claveProfundidad = enVista.z;
    }
    clavesPendientes = false;
}

void CEscenarioVisual::AplicarAlfaTest() {
    for (int32_t i = 0; i < numEstaticos; i++) {
        estaticos[size_t(i)].modelo->ActualizarMaterialesAlfa();
    }
}
