// A model's vertex buffers across a device loss, the placement of its fixed (kind-5) objects in
// world space, and its alpha materials following the engine option. Vertices that the device
// loses are read again from the model file at the positions kept at load.
#include <algorithm>
#include <cmath>

#include "base/Fichero.h"
#include "base/Transformacion.h"
#include "engine3d/models/InstanciaModelo.h"
#include "engine3d/models/Modelo.h"
#include "engine3d/terrain/TerrenoVisual.h"
#include "render/device/DisplayDevice.h"
#include "render/device/ServiciosRestauracion.h"

namespace {

// The vertex count of a sub-mesh as the file gives it; -1 when it cannot be whole in the file.
int32_t LeerCuenta(CFichero* fichero) {
    const int32_t n = fichero->LeerEntero();
    // The position is taken after the count has been read, so quedan is what follows it. The
    // product is made in 64 bits, so a huge count cannot wrap round and pass as a small one.
    const int64_t quedan = fichero->DarTamano() - fichero->DarPosicion();
    if (n < 0 || int64_t(n) * int64_t(sizeof(TVerticeModelo)) > quedan) {
        return -1;
    }
    return n;
}

// A count of zero succeeds without touching destino, which may then be null; a partial read counts
// as a failure.
bool LeerBloque(CFichero* fichero, TVerticeModelo* destino, int32_t n) {
    return n == 0 || fichero->Leer(destino, sizeof(TVerticeModelo), size_t(n)) == size_t(n);
}

// The nearest half-cell light sample to the point, or -1 without a terrain.
int32_t PuntoLuz(const CTerrenoVisual* terreno, float x, float z) {
    if (terreno == nullptr || !terreno->EstaIniciado()) {
        return -1;
    }
    // Samples lie every half cell with both borders included: 3 columns and 2 rows give 7 by 5.
    // The point (1.3, 0.8) doubles to (2.6, 1.6), rounds to sample (3, 2), and its index is 2 * 7
    // + 3 = 17.
    const int32_t ancho = 2 * terreno->DarColumnas() + 1;
    const int32_t alto = 2 * terreno->DarFilas() + 1;
    // Clamped first: a point far off the map takes the nearest edge's light.
    const float fx = std::clamp(2.0f * x, 0.0f, float(ancho - 1));
    const float fz = std::clamp(2.0f * z, 0.0f, float(alto - 1));
    // A NaN passes through the clamp and fails this comparison, so it takes sample 0 and is kept
    // out of lround.
    const int32_t sx = fx >= 0.0f ? int32_t(std::lround(fx)) : 0;
    const int32_t sz = fz >= 0.0f ? int32_t(std::lround(fz)) : 0;
    return sz * ancho + sx;
}

// Every sub-mesh's file vertices of the object, in sub-mesh order.
std::vector<TVerticeModelo> LeerTodas(const CModelo& modelo, int32_t objeto) {
    std::vector<TVerticeModelo> todos;
    std::vector<TVerticeModelo> leidos;
    // LeerVertices opens the file and reads from the first sub-mesh on each call, so four
    // sub-meshes cost 1 + 2 + 3 + 4 = 10 block reads. A sub-mesh that cannot be read adds no
    // vertices.
    for (int32_t s = 0; s < modelo.DarNumSubmallas(objeto); s++) {
        (void)modelo.LeerVertices(objeto, s, &leidos);
        todos.insert(todos.end(), leidos.begin(), leidos.end());
    }
    return todos;
}

void Colocar(TVerticeModelo& v, const TMatriz4& m) {
    TVector3 p;
    CrearVector3(v.x, v.y, v.z).TransformarPunto(m, &p);
    v.x = p.x;
    v.y = p.y;
    v.z = p.z;
}

}  // namespace

// Drops just the buffers. The placement matrix and the colocada mark stay in the mesh, and
// Restaurar rebuilds the buffer from them.
void CModelo::LiberarBuffersFijos() {
    for (TObjetoModelo& objeto : objetos) {
        if (objeto.tipo == kMallaFija) {
            static_cast<TMallaFija*>(objeto.malla.get())->buffer.reset();
        }
    }
}

int32_t CModelo::LeerVertices(int32_t objeto, int32_t submalla,
                              std::vector<TVerticeModelo>* salida) const {
    salida->clear();
    const int32_t tipo = DarTipoObjeto(objeto);
    if ((tipo != kMallaEstatica && tipo != kMallaFija) || submalla < 0 ||
        submalla >= DarNumSubmallas(objeto)) {
        return 0;
    }
    CFichero* fichero = AbrirFichero(ruta, FICHERO_LECTURA_BINARIA);
    if (fichero == nullptr) {
        return 0;
    }
    // Posicionar returns zero on success, hence the negation.
    if (!fichero->Posicionar(DarPosicionVertices(objeto), FICHERO_DESDE_INICIO)) {
        // The blocks, a count and then its vertices, follow one another with no table of
        // positions, so the earlier ones are read to reach the wanted one. Each read overwrites
        // salida: for sub-mesh 2, blocks 0 and 1 pass through it first. A broken block on the way
        // leaves it empty.
        for (int32_t i = 0; i <= submalla; i++) {
            const int32_t n = LeerCuenta(fichero);
            if (n < 0) {
                salida->clear();
                break;
            }
            salida->resize(size_t(n));
            if (!LeerBloque(fichero, salida->data(), n)) {
                salida->clear();
                break;
            }
        }
    }
    CerrarFichero(fichero);
    return 0;
}

// Replaces the mesh's buffer with a new one holding n vertices that are already placed. It uses
// the renderDevice and directDraw of the model, so both must be current before the call.
int32_t CModelo::CrearBufferFijo(TMallaFija& malla, const TVerticeModelo* vertices, size_t n) {
    malla.buffer = std::make_unique<CBufferVertices>();
    plat::GfxDevice* dispositivo = renderDevice ? renderDevice->DarDispositivo() : nullptr;
    void* datos = nullptr;
    // The order matters: the buffer is locked just after it has been created. Zero vertices count
    // as a failure too, and after a failure the mesh has a null buffer instead of a half-made one.
    if (n == 0 || dispositivo == nullptr ||
        malla.buffer->Crear(directDraw, dispositivo, uint32_t(n), kFormatoModelo, 0) != 0 ||
        malla.buffer->Bloquear(0, &datos) != 0) {
        malla.buffer.reset();
        return 1;
    }
    std::copy(vertices, vertices + n, static_cast<TVerticeModelo*>(datos));
    (void)malla.buffer->Desbloquear();
    return 0;
}

// Moves a fixed mesh's vertices into world space, notes a light sample for each and uploads them.
// Objects of another kind are passed over with 0; 1 means that no buffer could be made.
int32_t CModelo::ColocarObjetoFijo(int32_t objeto, const CTerrenoVisual* terreno,
                                   const TTransformacion& transformacion) {
    if (DarTipoObjeto(objeto) != kMallaFija) {
        return 0;
    }
    auto& malla = *static_cast<TMallaFija*>(DarRegistroObjeto(objeto));
    // A placed object gave its vertices to its buffer: a new placement reads them anew.
    if (malla.vertices.empty()) {
        malla.vertices = LeerTodas(*this, objeto);
    }
    TTransformacion colocacion = transformacion;
    // A mesh hung on a bone takes the bone's rotation and position into its placement; an index
    // out of range leaves the given transform as it is.
    if (malla.indiceHueso >= 0 && malla.indiceHueso < DarNumHuesos()) {
        const THueso& hueso = DarHueso(malla.indiceHueso);
        colocacion = ComponerTransformacion(transformacion, {hueso.rotacion, hueso.posicion});
    }
    malla.colocacion.DesdeTransformacion(colocacion);
    malla.centro.TransformarPunto(malla.colocacion, &malla.centroColocado);
    malla.luces.resize(malla.vertices.size());
    for (size_t i = 0; i < malla.vertices.size(); i++) {
        TVerticeModelo& v = malla.vertices[i];
        // The vertices are transformed in place, so a second pass over the same ones would add one
        // placement to the other. That is why they are emptied below and read from the file for
        // the next placement.
        Colocar(v, malla.colocacion);
        // Looked up after the move, since the sample depends on the world position. The colour
        // from the file is kept beside it.
        malla.luces[i] = {PuntoLuz(terreno, v.x, v.z), v.color};
    }
    // Set before the buffer is tried: if that fails, Restaurar still takes the object as placed
    // and tries again.
    malla.colocada = true;
    const int32_t resultado = CrearBufferFijo(malla, malla.vertices.data(), malla.vertices.size());
    malla.vertices.clear();
    malla.vertices.shrink_to_fit();
    return resultado;
}

int32_t CModelo::ColocarObjetosFijos(const CTerrenoVisual* terreno,
                                     const TTransformacion& transformacion) {
    int32_t resultado = 0;
    for (int32_t i = 0; i < DarNumObjetos(); i++) {
        // The results are joined with OR, so one object's failure does not stop the rest and still
        // reaches the caller.
        resultado |= ColocarObjetoFijo(i, terreno, transformacion);
    }
    return resultado;
}

void CModelo::ActualizarMaterialesAlfa() {
    const TParametrosMotor* parametros = renderDevice ? renderDevice->DarParametrosTiempo() : nullptr;
    const bool alfaTest = parametros && (parametros->flagsMotor & kMotorAlfaTest) != 0;
    for (TObjetoModelo& objeto : objetos) {
        if (objeto.tipo != kMallaEstatica) {
            continue;
        }
        for (TSubmallaEstatica& s : static_cast<TMallaEstatica*>(objeto.malla.get())->submallas) {
            if (s.estado.flags & kEstadoMaterialAlfa) {
                // The whole word is replaced, so kEstadoMaterialAlfa goes back in: without it the
                // next call would not recognise the sub-mesh and a later change of the option
                // would pass it by.
                s.estado.flags = kEstadoMaterialAlfa | (alfaTest ? 0x210028u : 0x10022u);
            }
        }
    }
}

// Sub-meshes kept in memory keep their copy: their file vertices are stepped over.
bool CModelo::RellenarEstatica(CFichero* fichero, int32_t objeto, TMallaEstatica& malla) {
    AvanzarPantallaRestauracion();
    if (fichero->Posicionar(DarPosicionVertices(objeto), FICHERO_DESDE_INICIO)) {
        return false;
    }
    const bool oscurecidas = (flagsCarga & kCargaOscurecidas) != 0;
    for (TSubmallaEstatica& s : malla.submallas) {
        const int32_t n = LeerCuenta(fichero);
        if (n < 0) {
            return false;
        }
        // A block is also stepped over when its count differs from the one the sub-mesh was built
        // with, as its range in the shared buffer would not fit. The seek keeps the file at the
        // next sub-mesh's count.
        if ((s.estado.flags & kEstadoEnMemoria) || n == 0 || s.compartido == nullptr ||
            uint32_t(n) != s.numVertices) {
            if (fichero->Posicionar(int64_t(n) * int64_t(sizeof(TVerticeModelo)),
                                    FICHERO_DESDE_ACTUAL)) {
                return false;
            }
            continue;
        }
        void* datos = nullptr;
        if (s.compartido->buffer.Bloquear(0, &datos) != 0) {
            return false;
        }
        // The buffer is shared between sub-meshes, so writing starts at this one's first vertex.
        auto* destino = static_cast<TVerticeModelo*>(datos) + s.primerVertice;
        const bool leido = LeerBloque(fichero, destino, n);
        if (leido && oscurecidas) {
            // The darkened copy follows the originals directly: with n = 100, vertex 5 is repeated
            // at 105 with a darker colour. The sub-mesh's range must have room for 2n vertices.
            for (int32_t i = 0; i < n; i++) {
                destino[n + i] = destino[i];
                destino[n + i].color = OscurecerColor(destino[i].color);
            }
        }
        (void)s.compartido->buffer.Desbloquear();
        // Checked after the unlock, so a failed read does not leave the shared buffer locked.
        if (!leido) {
            return false;
        }
    }
    return true;
}

int32_t CModelo::Restaurar(CRenderDevice* nuevoDevice, plat::GfxSystem* nuevoSistema) {
    // Both pointers are stored before anything is rebuilt, because CrearBufferFijo makes its
    // buffers from them.
    renderDevice = nuevoDevice;
    directDraw = nuevoSistema;
    CFichero* fichero = AbrirFichero(ruta, FICHERO_LECTURA_BINARIA);
    if (fichero == nullptr) {
        return 0;
    }
    for (int32_t i = 0; i < DarNumObjetos(); i++) {
        const TObjetoModelo& objeto = objetos[size_t(i)];
        if (objeto.tipo == kMallaEstatica &&
            !RellenarEstatica(fichero, i, *static_cast<TMallaEstatica*>(objeto.malla.get()))) {
            break;
        }
        if (objeto.tipo != kMallaFija) {
            continue;
        }
        AvanzarPantallaRestauracion();
        auto& malla = *static_cast<TMallaFija*>(objeto.malla.get());
        if (!malla.colocada) {
            continue;
        }
        // LeerTodas opens the file by itself and does not move this function's reading position.
        // The kept matrix already includes the bone, so neither the terrain nor the original
        // transform is needed again.
        std::vector<TVerticeModelo> todos = LeerTodas(*this, i);
        for (TVerticeModelo& v : todos) {
            Colocar(v, malla.colocacion);
        }
        (void)CrearBufferFijo(malla, todos.data(), todos.size());
    }
    CerrarFichero(fichero);
    return 0;
}
