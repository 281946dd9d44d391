// Reading a .pba file into a model. The file is read whole and walked chunk by chunk; every count
// and index is checked against the bytes its chunk still holds and against the table it points
// into before anything is made from it, so a damaged file fails the load instead of reading past
// its end or drawing from outside its arrays.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/Fichero.h"
#include "engine3d/models/Modelo.h"
#include "render/device/DisplayDevice.h"
#include "render/device/Textura.h"
#include "render/device/ServiciosRestauracion.h"

namespace {

// A model file larger than this is refused before it is read.
constexpr int64_t kTamMaximoModelo = 64 << 20;
// Bytes of the records of the file.
constexpr size_t kTamHueso = 64;
// These sizes are also the byte counts copied straight into the in-memory structs by Bytes, so the
// structs must keep the file's field order and layout. Changing one side alone shifts every later
// read of the chunk.
constexpr size_t kTamVerticeModelo = 36;
constexpr size_t kTamPosicionPonderada = 24;
constexpr size_t kTamNormalPonderada = 16;
constexpr size_t kTamVerticePonderado = 20;
constexpr size_t kTamVerticeHueso = 24;
// A key is a 4-byte frame number and a 16-byte quaternion, 20 in all; a transformation key adds a
// 12-byte position, giving 32. Keys are read field by field, so these sizes serve only to check
// the room.
constexpr size_t kTamClaveRotacion = 20;
constexpr size_t kTamClaveTransformacion = 32;

}  // namespace

// The reader of a model below holds one as a member; it is a class of the program like the
// reader, kept apart by its namespace.
namespace lectura_pba {

// The bytes of the file with a reading position and the end of the chunk being read. Reading past
// that end, or a count its bytes cannot hold, marks the cursor failed; from then on everything
// reads as zero.
class CCursor {
public:
    // The outermost chunk is the file itself, so the end starts at its full size.
    explicit CCursor(const std::vector<uint8_t>& datos) : datos(datos), fin(datos.size()) {}

    bool Fallado() const { return fallado; }
    // The false it returns lets a reader mark the failure and leave in a single return statement.
    bool Fallar() {
        fallado = true;
        return false;
    }
    size_t DarPosicion() const { return posicion; }

    // A read is all or nothing: with 8 bytes left and 12 wanted, nothing is copied, the position
    // stays and the output is zeroed. Callers may therefore read several fields in a row and test
    // for failure once afterwards.
    void Bytes(void* salida, size_t n) {
        // An empty record may have no storage at all.
        if (n == 0) {
            return;
        }
        // Comparing n with the bytes left, instead of adding n to the position, cannot overflow
        // for a huge n. It relies on the position never passing fin.
        if (fallado || n > fin - posicion) {
            fallado = true;
            std::memset(salida, 0, n);
            return;
        }
        std::memcpy(salida, datos.data() + posicion, n);
        posicion += n;
    }
    int32_t Entero() { return Leer<int32_t>(); }
    uint32_t Natural() { return Leer<uint32_t>(); }
    float Float() { return Leer<float>(); }
    // x and y are read in their own declaration because C++ does not fix the order in which call
    // arguments are evaluated. Only the last read may sit inside the call.
    TVector3 Vector() {
        const float x = Float(), y = Float();
        return CrearVector3(x, y, Float());
    }
    // The file stores w first; the three leading reads are kept out of the call for the same
    // reason as in Vector.
    TCuaternion Cuaternion() {
        const float w = Float(), x = Float(), y = Float();
        return CrearCuaternion(w, x, y, Float());
    }
    // A name takes kTamNombrePBA bytes of the file whatever the length of its text, so record
    // sizes stay fixed.
    TNombrePBA Nombre() {
        char bytes[kTamNombrePBA];
        Bytes(bytes, sizeof(bytes));
        TNombrePBA nombre;
        nombre.Poner(bytes);
        return nombre;
    }
    // Whether the chunk still holds n records of `tam` bytes; fails the cursor when not.
    bool Cabe(int32_t n, uint64_t tam) {
        // The product is made in 64 bits. 200000000 records of 36 bytes need 7200000000, which 32
        // bits would wrap to a smaller number that might pass. The largest record formed here, 4 +
        // 3 * 2147483647 bytes, times the largest count still fits.
        if (fallado || n < 0 || uint64_t(n) * tam > fin - posicion) {
            fallado = true;
        }
        return !fallado;
    }
    // Reads a count of records of `tam` bytes and checks that the chunk holds them; -1 when not.
    int32_t Cuenta(size_t tam) {
        // Only the count is consumed, not the records. Callers size their vectors after this
        // check, so a false count cannot ask for much more memory than the file's own size
        // justifies. For records of variable length, `tam` is the least each can take.
        const int32_t n = Entero();
        return Cabe(n, tam) ? n : -1;
    }
    // Reads a counted list of 16-bit indices, each of which must be below `limite`. The list is
    // returned even on failure, so the caller has to look at the cursor before using it.
    std::vector<uint16_t> Indices(int32_t limite) {
        const int32_t n = Cuenta(2);
        std::vector<uint16_t> indices(size_t(n < 0 ? 0 : n));
        Bytes(indices.data(), indices.size() * 2);
        for (uint16_t i : indices) {
            // With a limit of 0 any index fails, so a list over no vertices has to be empty.
            if (i >= limite) {
                fallado = true;
            }
        }
        return indices;
    }

    // Enters the chunk at the position: the enclosing chunk's end is given back for Salir. A size
    // below the header's or past the enclosing chunk fails.
    size_t Entrar(uint16_t* identificador = nullptr) {
        // Taken before the header because the chunk's size includes it: a chunk at 100 with size
        // 50 ends at 150, not at 156.
        const size_t inicio = posicion;
        uint16_t id = 0;
        Bytes(&id, 2);
        const uint32_t tam = Natural();
        if (identificador != nullptr) {
            *identificador = id;
        }
        const size_t anterior = fin;
        // The size is measured against the end of the enclosing chunk, so a nested chunk can never
        // reach beyond its parent. On failure the end is left as it was, and what is returned is
        // still right for a later Salir.
        if (fallado || tam < kTamCabeceraBloque || tam > fin - inicio) {
            fallado = true;
            return anterior;
        }
        fin = inicio + tam;
        return anterior;
    }
    // Leaves the chunk at its end, whatever of it was not read.
    void Salir(size_t anterior) {
        // Jumping to the end lets a chunk carry data this reader does not know. The jump must come
        // before the enclosing end is put back, or it would skip the rest of the parent too.
        if (!fallado) {
            posicion = fin;
        }
        fin = anterior;
    }

private:
    // The bytes are copied as they stand, so the file's byte order must be the machine's. Copying
    // also allows a value to lie at an unaligned offset, which a pointer cast would not.
    template <class T>
    T Leer() {
        T valor{};
        Bytes(&valor, sizeof(valor));
        return valor;
    }

    // Held by reference: the vector must outlive the cursor and must not be resized while it is in
    // use.
    const std::vector<uint8_t>& datos;
    size_t posicion = 0;
    // End of the chunk being read, as an offset from the start of the file; Entrar narrows it and
    // Salir widens it again.
    size_t fin;
    bool fallado = false;
};

}  // namespace lectura_pba

namespace {

// The whole file, or nothing when it is too large or cannot be read.
bool LeerEntero(CFichero* fichero, std::vector<uint8_t>* datos) {
    const int64_t tam = fichero->DarTamano();
    // The limit also keeps every offset within 67108864, so the positions later stored as int32_t
    // lose nothing.
    if (tam < 0 || tam > kTamMaximoModelo) {
        return false;
    }
    datos->resize(size_t(tam));
    // The file is asked for as one single element, so a partial read does not count as success. An
    // empty file passes here and fails at the reader's first integer.
    return tam == 0 || fichero->Leer(datos->data(), size_t(tam), 1) == 1;
}

// The flag word a material gives a sub-mesh of a mesh kind.
uint32_t FlagsMaterial(int32_t material, int32_t tipoMaterial, int32_t tipoMalla,
                       uint32_t flagsMotor) {
    // The order of the tests matters: having no material wins over the mesh kind, and a weighted
    // mesh ignores the material type altogether.
    if (material == -1) {
        return 0x21;
    }
    if (tipoMalla == kMallaPonderada) {
        return 0x10021;
    }
    switch (tipoMaterial) {
        case 1:
            // Type 1 depends on the mesh kind. Only static meshes get kEstadoMaterialAlfa by name
            // here, and only for them does the engine's kMotorAlfaTest flag change the result.
            if (tipoMalla != kMallaEstatica) {
                return 0x10022;
            }
            return kEstadoMaterialAlfa | ((flagsMotor & kMotorAlfaTest) ? 0x210028 : 0x10022);
        case 2: return 0x210021;
        case 3: return 0x80010022;
        default: return 0x10021;
    }
}

// Needs at least one vertex. The box starts from the first one, not from zero, so it does not
// stretch to the origin.
void Caja(const TVerticeModelo* vertices, size_t n, TVector3* minimo, TVector3* maximo) {
    *minimo = *maximo = CrearVector3(vertices[0].x, vertices[0].y, vertices[0].z);
    for (size_t i = 1; i < n; i++) {
        // fmin and fmax give back the other operand when one is NaN, so a NaN coordinate drops out
        // of the box as long as some vertex has a number there.
        minimo->x = std::fmin(minimo->x, vertices[i].x);
        minimo->y = std::fmin(minimo->y, vertices[i].y);
        minimo->z = std::fmin(minimo->z, vertices[i].z);
        maximo->x = std::fmax(maximo->x, vertices[i].x);
        maximo->y = std::fmax(maximo->y, vertices[i].y);
        maximo->z = std::fmax(maximo->z, vertices[i].z);
    }
}

}  // namespace

// Rounded to the nearest, halves to even.
uint32_t OscurecerColor(uint32_t color) {
    // The top byte is kept and the three below it are halved one by one: 0xFF050301 gives 2.5, 1.5
    // and 0.5, rounded to 2, 2 and 0, so the result is 0xFF020200.
    uint32_t salida = color & 0xFF000000u;
    for (int desplazamiento = 0; desplazamiento < 24; desplazamiento += 8) {
        const float canal = float((color >> desplazamiento) & 0xFF) * 0.5f;
        // nearbyint follows the current rounding mode, so the ties go to even only while the
        // default mode is in force.
        salida |= uint32_t(std::nearbyint(canal)) << desplazamiento;
    }
    return salida;
}

// Fills the model in the order of the file: version, name, skeleton, materials, objects,
// animations. The order cannot be changed, since objects are checked against the bones and
// materials already read, and animations against the bones and objects. It writes directly into
// the model, so after a failure the model is half filled and the caller must end it.
class CLectorModeloPBA {
public:
    CLectorModeloPBA(CModelo& modelo, const std::vector<uint8_t>& datos)
        : modelo(modelo), cursor(datos) {}

    // 0, or 1 at the first failure.
    int Leer(const char* carpeta) {
        // The version stands before the model's chunk, outside it, and decides later whether some
        // sub-meshes carry variants.
        modelo.version = cursor.Entero();
        uint16_t identificador = 0;
        const size_t fin = cursor.Entrar(&identificador);
        if (cursor.Fallado() || identificador != kBloqueModelo) {
            return 1;
        }
        modelo.nombre = cursor.Nombre();
        if (!LeerEsqueleto()) {
            return 1;
        }
        AvanzarPantallaCarga();
        // The folder is used as given with no separator added, so it must already end in one. The
        // path is set before the materials are read because their textures are loaded through the
        // model.
        std::snprintf(modelo.carpetaTexturas, sizeof(modelo.carpetaTexturas), "%sTEXTURAS\\",
                      carpeta);
        if (!LeerMateriales()) {
            return 1;
        }
        AvanzarPantallaCarga();
        if (!LeerObjetos()) {
            return 1;
        }
        AvanzarPantallaCarga();
        if (!LeerAnimaciones()) {
            return 1;
        }
        // The last test catches reads that failed without being noticed by the section that made
        // them.
        cursor.Salir(fin);
        return cursor.Fallado() ? 1 : 0;
    }

private:
    bool ConVariantes() const { return modelo.version >= kVersionVariantes; }
    int32_t NumHuesos() const { return modelo.DarNumHuesos(); }

    bool LeerEsqueleto() {
        const size_t fin = cursor.Entrar();
        const int32_t n = cursor.Cuenta(kTamHueso);
        // The count is only accepted if every bone record fits, so the resize below is bounded by
        // the file.
        if (n < 0 || modelo.indiceHuesos.Init(100) != 0) {
            return cursor.Fallar();
        }
        modelo.huesos.resize(size_t(n));
        for (int32_t i = 0; i < n; i++) {
            THueso& hueso = modelo.huesos[size_t(i)];
            hueso.nombre = cursor.Nombre();
            hueso.padre = cursor.Entero();
            hueso.rotacion = cursor.Cuaternion();
            hueso.posicion = cursor.Vector();
            // A parent must come before its child: bone 3 may name -1, 0, 1 or 2, and bone 0 only
            // -1. This rules out cycles and lets the bones be walked once, front to back, with
            // each parent already done.
            if (hueso.padre < -1 || hueso.padre >= i) {
                return cursor.Fallar();
            }
            // A repeated name keeps its first bone.
            (void)modelo.indiceHuesos.Insertar(hueso.nombre.texto, i);
        }
        cursor.Salir(fin);
        return !cursor.Fallado();
    }

    // Unlike the skeleton, the objects and the animations, the material list has no chunk of its
    // own; it lies directly in the model's chunk and must be read to its last byte for the next
    // section to start in the right place.
    bool LeerMateriales() {
        const int32_t n = cursor.Cuenta(kTamNombrePBA);
        if (n < 0) {
            return false;
        }
        // Entries start as null and -1, so a load that stops halfway leaves no undefined slot.
        modelo.texturasMateriales.assign(size_t(n), nullptr);
        modelo.indicesMateriales.assign(size_t(n), -1);
        for (int32_t i = 0; i < n; i++) {
            const TNombrePBA nombre = cursor.Nombre();
            // The names carry their picture's extension.
            constexpr size_t kExtensionMaterial = 4;
            // A texture that reports an error fails the whole model, not just its material.
            if (modelo.CargarTexturaMaterial(nombre.texto, kExtensionMaterial,
                                             &modelo.texturasMateriales[size_t(i)],
                                             &modelo.indicesMateriales[size_t(i)]) != 0) {
                return cursor.Fallar();
            }
        }
        return !cursor.Fallado();
    }

    bool LeerObjetos() {
        const size_t fin = cursor.Entrar();
        // An object takes at least a chunk header and its 4-byte kind, which is the least that n
        // of them can occupy.
        const int32_t n = cursor.Cuenta(kTamCabeceraBloque + 4);
        if (n < 0 || modelo.indiceObjetos.Init(100) != 0) {
            return cursor.Fallar();
        }
        modelo.objetos.resize(size_t(n));
        // The entry stays 0 for the objects that are neither static nor fixed.
        modelo.posicionesVertices.assign(size_t(n), 0);
        for (int32_t i = 0; i < n; i++) {
            SumarProgresoPantallaCarga(1);
            const size_t finObjeto = cursor.Entrar();
            if (!LeerObjeto(i)) {
                return cursor.Fallar();
            }
            // Whatever the kind's reader left unread is skipped here. After a successful read the
            // object has a mesh, since each kind's reader creates it first, so its name can be
            // used for the index.
            cursor.Salir(finObjeto);
            (void)modelo.indiceObjetos.Insertar(modelo.objetos[size_t(i)].malla->nombre.texto, i);
        }
        cursor.Salir(fin);
        return !cursor.Fallado();
    }

    bool LeerObjeto(int32_t indice) {
        TObjetoModelo& objeto = modelo.objetos[size_t(indice)];
        objeto.tipo = cursor.Entero();
        // The swap works because static and fixed meshes have the same layout in the file. It is
        // stored in the object before the reader is chosen, so the kind always tells the class of
        // the mesh, which later casts depend on.
        if (objeto.tipo == kMallaEstatica && (modelo.flagsCarga & kCargaObjetosFijos)) {
            objeto.tipo = kMallaFija;
        }
        switch (objeto.tipo) {
            case kMallaEstatica: return LeerEstatica(objeto, indice);
            case kMallaFija: return LeerFija(objeto, indice);
            case kMallaPonderada: return LeerPonderada(objeto);
            case kMallaAnimada: return LeerAnimada(objeto);
            case kMallaHuesos: return LeerHuesos(objeto);
            default: return false;
        }
    }

    // The sphere of kinds 1, 3, 4 and 5: the file holds the squared radius.
    void LeerCabecera(TMallaModelo& malla) {
        malla.nombre = cursor.Nombre();
        malla.centro = cursor.Vector();
        // A file value of 25 gives a radius of 5. A negative or NaN value is turned into 0 by fmax
        // before the root is taken.
        malla.radio = std::sqrt(std::fmax(cursor.Float(), 0.0f));
    }

    // Material, state and textures of a sub-mesh; false for a material not in the list.
    bool PonerMaterial(TSubmalla& submalla, int32_t material, int32_t tipoMaterial,
                       int32_t tipoMalla) {
        // -1 means no material and is accepted; with 3 materials the valid range is -1 to 2.
        const int32_t numMateriales = int32_t(modelo.texturasMateriales.size());
        if (material < -1 || material >= numMateriales) {
            return cursor.Fallar();
        }
        // Without a render device the engine flags count as 0, so a static mesh's type 1 material
        // takes the branch without alpha test.
        const TParametrosMotor* parametros =
            modelo.renderDevice ? modelo.renderDevice->DarParametrosTiempo() : nullptr;
        submalla.estado.flags =
            FlagsMaterial(material, tipoMaterial, tipoMalla, parametros ? parametros->flagsMotor : 0);
        // Without a material the default texture and index keep the values the sub-mesh was
        // created with.
        if (material >= 0) {
            submalla.texturaDefecto = modelo.texturasMateriales[size_t(material)];
            submalla.indiceDefecto = modelo.indicesMateriales[size_t(material)];
        }
        // The texture in use starts equal to the default one, and its index with it; the two must
        // be changed together.
        submalla.estado.textura0 = submalla.texturaDefecto;
        submalla.indiceTextura = submalla.indiceDefecto;
        return true;
    }

    // A bad count gives an empty list and a failed cursor, with no result returned; the caller
    // finds out at its own closing check.
    void LeerVariantes(TSubmalla& submalla) {
        const int32_t n = cursor.Cuenta(kTamNombrePBA);
        submalla.variantes.resize(size_t(n < 0 ? 0 : n));
        for (TNombrePBA& variante : submalla.variantes) {
            variante = cursor.Nombre();
        }
    }

    // The sub-mesh headers of a rigid mesh (kinds 1 and 5). Indices are checked once the vertex
    // counts that follow are known.
    template <class TSub>
    bool LeerSubmallasRigidas(std::vector<TSub>& submallas, int32_t tipoMalla) {
        // 12 bytes are the least a header takes: material, type and the count of an index list
        // that may be empty.
        const int32_t n = cursor.Cuenta(12);
        if (n < 0) {
            return false;
        }
        submallas.resize(size_t(n));
        for (TSub& submalla : submallas) {
            const int32_t material = cursor.Entero();
            const int32_t tipoMaterial = cursor.Entero();
            // 0x10000 lets any 16-bit index through for now; LeerVerticesRigidos applies the true
            // limit.
            submalla.indices = cursor.Indices(0x10000);
            if (ConVariantes()) {
                LeerVariantes(submalla);
            }
            if (!PonerMaterial(submalla, material, tipoMaterial, tipoMalla)) {
                return false;
            }
        }
        return !cursor.Fallado();
    }

    // The vertices of one rigid sub-mesh; its indices must fall among them.
    bool LeerVerticesRigidos(const std::vector<uint16_t>& indices,
                             std::vector<TVerticeModelo>* vertices) {
        const int32_t n = cursor.Cuenta(kTamVerticeModelo);
        if (n < 0) {
            return false;
        }
        // The same vector serves one sub-mesh after another, and its former contents are
        // overwritten.
        vertices->resize(size_t(n));
        for (TVerticeModelo& v : *vertices) {
            cursor.Bytes(&v, kTamVerticeModelo);
        }
        for (uint16_t i : indices) {
            // A sub-mesh without vertices passes only if it has no indices either.
            if (i >= n) {
                return cursor.Fallar();
            }
        }
        return !cursor.Fallado();
    }

    // A model without bones gives -1 without looking the name up.
    int32_t HuesoDe(const TNombrePBA& nombre) const {
        return NumHuesos() == 0 ? -1 : modelo.DarIndiceHueso(nombre.texto);
    }

    bool LeerEstatica(TObjetoModelo& objeto, int32_t indice) {
        auto* malla = new TMallaEstatica;
        // The object owns the mesh from here on, so the early returns below do not leak it.
        objeto.malla.reset(malla);
        LeerCabecera(*malla);
        if (!LeerSubmallasRigidas(malla->submallas, kMallaEstatica)) {
            return false;
        }
        // Offset in the file of the first vertex count, once all the sub-mesh headers are behind.
        modelo.posicionesVertices[size_t(indice)] = int32_t(cursor.DarPosicion());
        bool conBuffers = true;
        std::vector<TVerticeModelo> vertices;
        for (TSubmallaEstatica& submalla : malla->submallas) {
            if (!LeerVerticesRigidos(submalla.indices, &vertices)) {
                return false;
            }
            // Caja reads the first vertex without asking, so an empty sub-mesh must leave before
            // it.
            if (vertices.empty()) {
                continue;
            }
            Caja(vertices.data(), vertices.size(), &submalla.minimo, &submalla.maximo);
            // The flag comes from the material, set when the headers were read. These sub-meshes
            // take no shared buffer, so they are filled even after an earlier one found no room.
            if (submalla.estado.flags & kEstadoEnMemoria) {
                GuardarEnMemoria(submalla, vertices);
            } else if (conBuffers) {
                // Room that cannot be had leaves this sub-mesh and the ones after it bare.
                conBuffers = LlenarBuffer(submalla, vertices);
            }
        }
        // Lack of buffers does not fail the load: the object is still accepted, with its boxes,
        // indices and materials in place.
        malla->indiceHueso = HuesoDe(malla->nombre);
        return true;
    }

    // Keeps position, colour and texture coordinates; the rest of the file's vertex is dropped,
    // and no darkened copy is made.
    static void GuardarEnMemoria(TSubmallaEstatica& submalla,
                                 const std::vector<TVerticeModelo>& vertices) {
        submalla.numVertices = uint32_t(vertices.size());
        submalla.enMemoria.reserve(vertices.size());
        for (const TVerticeModelo& v : vertices) {
            submalla.enMemoria.push_back(TVerticeTextura{v.x, v.y, v.z, v.color, v.u, v.v});
        }
    }

    bool LlenarBuffer(TSubmallaEstatica& submalla, const std::vector<TVerticeModelo>& vertices) {
        const bool oscurecidas = (modelo.flagsCarga & kCargaOscurecidas) != 0;
        const uint32_t n = uint32_t(vertices.size());
        CRenderDevice* renderDevice = modelo.renderDevice;
        TBufferCompartido* compartido = nullptr;
        uint32_t inicio = 0;
        if (renderDevice == nullptr ||
            renderDevice->CrearBufferCompartido(oscurecidas ? 2 * n : n, kFormatoModelo,
                                                &compartido, &inicio) != 0) {
            return false;
        }
        void* datos = nullptr;
        // The room was already reserved, so it has to be given back when the buffer cannot be
        // locked.
        if (compartido->buffer.Bloquear(0, &datos) != 0) {
            renderDevice->LiberarBufferCompartido(compartido);
            return false;
        }
        // `inicio` counts vertices, not bytes, so the pointer is cast before it is added.
        auto* destino = static_cast<TVerticeModelo*>(datos) + inicio;
        std::copy(vertices.begin(), vertices.end(), destino);
        // The darkened copies follow the normal ones: with 100 vertices starting at 300, the
        // normal ones fill 300 to 399 and the dark ones 400 to 499. numVertices stays at 100, so
        // it is also the distance from a vertex to its dark twin.
        if (oscurecidas) {
            for (uint32_t i = 0; i < n; i++) {
                destino[n + i] = vertices[i];
                destino[n + i].color = OscurecerColor(vertices[i].color);
            }
        }
        (void)compartido->buffer.Desbloquear();
        // The sub-mesh is given the buffer only once it is filled; on the failures above these
        // fields are left untouched.
        submalla.compartido = compartido;
        submalla.primerVertice = inicio;
        submalla.numVertices = n;
        return true;
    }

    bool LeerFija(TObjetoModelo& objeto, int32_t indice) {
        auto* malla = new TMallaFija;
        objeto.malla.reset(malla);
        LeerCabecera(*malla);
        if (!LeerSubmallasRigidas(malla->submallas, kMallaFija)) {
            return false;
        }
        modelo.posicionesVertices[size_t(indice)] = int32_t(cursor.DarPosicion());
        std::vector<TVerticeModelo> vertices;
        for (TSubmallaFija& submalla : malla->submallas) {
            if (!LeerVerticesRigidos(submalla.indices, &vertices)) {
                return false;
            }
            // All sub-meshes share one array. With 10 and 6 vertices they start at 0 and 10, while
            // their indices still count from the start of their own sub-mesh and need
            // primerVertice added.
            submalla.primerVertice = uint32_t(malla->vertices.size());
            submalla.numVertices = uint32_t(vertices.size());
            malla->vertices.insert(malla->vertices.end(), vertices.begin(), vertices.end());
        }
        malla->indiceHueso = HuesoDe(malla->nombre);
        return true;
    }

    bool HuesoValido(int32_t hueso) const { return hueso >= 0 && hueso < NumHuesos(); }

    bool LeerPonderada(TObjetoModelo& objeto) {
        auto* malla = new TMallaPonderada;
        objeto.malla.reset(malla);
        malla->nombre = cursor.Nombre();
        malla->centro = cursor.Vector();
        // Here the file holds the radius itself, not its square, which is why LeerCabecera is not
        // used.
        malla->radio = cursor.Float();
        // The order is the file's, and && stops at the first failure. Vertices are checked against
        // the positions and normals before them, and sub-mesh indices against the vertices.
        return LeerPosicionesPonderadas(*malla) && LeerNormalesPonderadas(*malla) &&
               LeerVerticesPonderados(*malla) && LeerSubmallasPonderadas(*malla);
    }

    bool LeerPosicionesPonderadas(TMallaPonderada& malla) {
        const int32_t n = cursor.Cuenta(kTamPosicionPonderada);
        if (n < 0 || n > kMaxPosicionesPonderadas) {
            return cursor.Fallar();
        }
        malla.posiciones.resize(size_t(n));
        for (TPosicionPonderada& p : malla.posiciones) {
            cursor.Bytes(&p, kTamPosicionPonderada);
            // huesoA must be a bone of the skeleton, while huesoB may also be -1. In a model
            // without bones any weighted position therefore fails.
            if (!HuesoValido(p.huesoA) || (p.huesoB != -1 && !HuesoValido(p.huesoB))) {
                return cursor.Fallar();
            }
        }
        return !cursor.Fallado();
    }

    bool LeerNormalesPonderadas(TMallaPonderada& malla) {
        const int32_t n = cursor.Cuenta(kTamNormalPonderada);
        if (n < 0 || n > kMaxPosicionesPonderadas) {
            return cursor.Fallar();
        }
        malla.normales.resize(size_t(n));
        for (TNormalPonderada& normal : malla.normales) {
            cursor.Bytes(&normal, kTamNormalPonderada);
            if (!HuesoValido(normal.hueso)) {
                return cursor.Fallar();
            }
        }
        return !cursor.Fallado();
    }

    bool LeerVerticesPonderados(TMallaPonderada& malla) {
        const int32_t n = cursor.Cuenta(kTamVerticePonderado);
        // All the vertices of the mesh must fit in a single pool buffer of this format.
        if (n < 0 || uint32_t(n) > VerticesPorBufferPool(kFormatoModelo)) {
            return cursor.Fallar();
        }
        malla.vertices.resize(size_t(n));
        const int32_t posiciones = int32_t(malla.posiciones.size());
        const int32_t normales = int32_t(malla.normales.size());
        for (TVerticePonderado& v : malla.vertices) {
            cursor.Bytes(&v, kTamVerticePonderado);
            // A vertex holds no coordinates to check, only the numbers of a position and a normal
            // in the two tables just read.
            if (v.posicion < 0 || v.posicion >= posiciones || v.normal < 0 ||
                v.normal >= normales) {
                return cursor.Fallar();
            }
        }
        return !cursor.Fallado();
    }

    bool LeerSubmallasPonderadas(TMallaPonderada& malla) {
        // 8 bytes are the least here: a material and an index count, with no material type.
        const int32_t n = cursor.Cuenta(8);
        if (n < 0) {
            return false;
        }
        malla.submallas.resize(size_t(n));
        for (TSubmallaPonderada& submalla : malla.submallas) {
            // A temporary sub-mesh, so that PonerMaterial can be reused; only its state is kept,
            // which already carries the texture. The type passed as 0 has no effect on a weighted
            // mesh.
            TSubmalla material;
            const int32_t indiceMaterial = cursor.Entero();
            submalla.indices = cursor.Indices(int32_t(malla.vertices.size()));
            if (!PonerMaterial(material, indiceMaterial, 0, kMallaPonderada)) {
                return false;
            }
            submalla.estado = material.estado;
        }
        return !cursor.Fallado();
    }

    bool LeerAnimada(TObjetoModelo& objeto) {
        auto* malla = new TMallaAnimada;
        objeto.malla.reset(malla);
        LeerCabecera(*malla);
        malla->numVertices = cursor.Cuenta(kTamVerticeModelo);
        // A failed count arrives as -1 and is caught by the first test, which must come before the
        // conversion to unsigned.
        if (malla->numVertices < 0 ||
            uint32_t(malla->numVertices) > VerticesPorBufferPool(kFormatoXyzColorTex)) {
            return cursor.Fallar();
        }
        for (int32_t i = 0; i < malla->numVertices; i++) {
            TVerticeModelo v;
            cursor.Bytes(&v, kTamVerticeModelo);
            // The vertex is split: positions go to one array, colour and texture coordinates to
            // another at the same index, and the remaining bytes are dropped.
            malla->posiciones.push_back(CrearVector3(v.x, v.y, v.z));
            malla->colores.push_back(TColorTextura{v.color, v.u, v.v});
        }
        // Five integers are the least per sub-mesh: material, type, vertex count, index count and
        // variant count.
        const int32_t n = cursor.Cuenta(20);
        if (n < 0) {
            return false;
        }
        malla->submallas.resize(size_t(n));
        int32_t primero = 0;
        for (TSubmallaAnimada& submalla : malla->submallas) {
            const int32_t material = cursor.Entero();
            const int32_t tipoMaterial = cursor.Entero();
            submalla.numVertices = cursor.Entero();
            submalla.primerVertice = primero;
            // Sub-meshes take consecutive runs of the mesh's vertices. With 100 vertices and 60
            // used, a run of 40 fits and one of 50 fails. Subtracting instead of adding avoids
            // overflow with a huge count.
            if (submalla.numVertices < 0 || submalla.numVertices > malla->numVertices - primero) {
                return cursor.Fallar();
            }
            primero += submalla.numVertices;
            // The indices count from the sub-mesh's own first vertex, so their limit is its vertex
            // count and not the mesh's.
            submalla.indices = cursor.Indices(submalla.numVertices);
            // Read here whatever the version, unlike in the rigid and bone meshes.
            LeerVariantes(submalla);
            if (!PonerMaterial(submalla, material, tipoMaterial, kMallaAnimada)) {
                return false;
            }
        }
        return !cursor.Fallado();
    }

    bool LeerHuesos(TObjetoModelo& objeto) {
        auto* malla = new TMallaHuesos;
        objeto.malla.reset(malla);
        LeerCabecera(*malla);
        // A plain integer, not Cuenta, because no vertices follow it; they come later, inside the
        // bone groups of each sub-mesh.
        malla->numVertices = cursor.Entero();
        if (malla->numVertices < 0 ||
            uint32_t(malla->numVertices) > VerticesPorBufferPool(kFormatoXyzColorTex)) {
            return cursor.Fallar();
        }
        const int32_t n = cursor.Cuenta(20);
        if (n < 0) {
            return false;
        }
        malla->submallas.resize(size_t(n));
        int32_t total = 0;
        for (TSubmallaHuesos& submalla : malla->submallas) {
            // The sub-meshes together may use fewer vertices than the mesh declares, but not more.
            if (!LeerSubmallaHuesos(submalla) ||
                submalla.numVertices > malla->numVertices - total) {
                return cursor.Fallar();
            }
            total += submalla.numVertices;
        }
        return !cursor.Fallado();
    }

    bool LeerSubmallaHuesos(TSubmallaHuesos& submalla) {
        const int32_t material = cursor.Entero();
        submalla.tipoMaterial = cursor.Entero();
        submalla.numVertices = cursor.Entero();
        if (submalla.numVertices < 0) {
            return cursor.Fallar();
        }
        submalla.indices = cursor.Indices(submalla.numVertices);
        const int32_t grupos = cursor.Cuenta(kTamNombrePBA + 4);
        // Groups name their bone, so a model without a skeleton may have none.
        if (grupos < 0 || (grupos > 0 && NumHuesos() == 0)) {
            return cursor.Fallar();
        }
        submalla.grupos.resize(size_t(grupos));
        int32_t vertices = 0;
        for (TGrupoHueso& grupo : submalla.grupos) {
            grupo.hueso = modelo.DarIndiceHueso(cursor.Nombre().texto);
            const int32_t n = cursor.Cuenta(kTamVerticeHueso);
            // Each group is held to what the earlier ones left: with 50 vertices in the sub-mesh
            // and 30 already read, a group of 21 fails.
            if (n < 0 || n > submalla.numVertices - vertices) {
                return cursor.Fallar();
            }
            vertices += n;
            grupo.vertices.resize(size_t(n));
            for (TVerticeHueso& v : grupo.vertices) {
                cursor.Bytes(&v, kTamVerticeHueso);
            }
        }
        // The draw writes the groups' vertices where the sub-mesh's are counted.
        if (vertices != submalla.numVertices) {
            return cursor.Fallar();
        }
        // The variants are last in the file, so the material read at the start is kept aside and
        // applied after them.
        if (ConVariantes()) {
            LeerVariantes(submalla);
        }
        return PonerMaterial(submalla, material, submalla.tipoMaterial, kMallaHuesos);
    }

    bool LeerAnimaciones() {
        const size_t fin = cursor.Entrar();
        // Only the chunk header is required of each animation here; its contents are checked as
        // they are read.
        const int32_t n = cursor.Cuenta(kTamCabeceraBloque);
        if (n < 0 || modelo.indiceAnimaciones.Init(100) != 0) {
            return cursor.Fallar();
        }
        modelo.animaciones.resize(size_t(n));
        for (int32_t i = 0; i < n; i++) {
            const size_t finAnimacion = cursor.Entrar();
            TAnimacion& animacion = modelo.animaciones[size_t(i)];
            if (!LeerAnimacion(animacion)) {
                return cursor.Fallar();
            }
            cursor.Salir(finAnimacion);
            (void)modelo.indiceAnimaciones.Insertar(animacion.nombre.texto, i);
        }
        cursor.Salir(fin);
        return !cursor.Fallado();
    }

    bool LeerAnimacion(TAnimacion& animacion) {
        animacion.nombre = cursor.Nombre();
        animacion.numFrames = cursor.Entero();
        // There is one slot per bone, found by bone number and not by the order of the file. A
        // bone that no track names keeps an empty one.
        animacion.pistas.resize(size_t(NumHuesos()));
        // Beyond its header, a track holds at least bone, key count and type, 12 bytes.
        const int32_t pistas = cursor.Cuenta(kTamCabeceraBloque + 12);
        if (pistas < 0) {
            return false;
        }
        for (int32_t i = 0; i < pistas; i++) {
            const size_t fin = cursor.Entrar();
            if (!LeerPistaHueso(animacion)) {
                return false;
            }
            cursor.Salir(fin);
        }
        // One slot per object in the same way, which is why the objects must have been read
        // before.
        animacion.pistasVertices.resize(modelo.objetos.size());
        // The 36 bytes are three integers and the two corners of the box, 12 + 24.
        const int32_t pistasVertices = cursor.Cuenta(kTamCabeceraBloque + 36);
        if (pistasVertices < 0) {
            return false;
        }
        for (int32_t i = 0; i < pistasVertices; i++) {
            const size_t fin = cursor.Entrar();
            if (!LeerPistaVertices(animacion)) {
                return false;
            }
            cursor.Salir(fin);
        }
        return !cursor.Fallado();
    }

    bool LeerPistaHueso(TAnimacion& animacion) {
        const int32_t hueso = cursor.Entero();
        if (!HuesoValido(hueso)) {
            return cursor.Fallar();
        }
        TPistaHueso& pista = animacion.pistas[size_t(hueso)];
        // Cleared first, so a second track for the same bone replaces the former one instead of
        // adding its keys to it.
        pista = TPistaHueso{};
        pista.numClaves = cursor.Entero();
        pista.tipo = cursor.Entero();
        // A rotation track stores one position for all its keys; a transformation track stores one
        // in every key.
        if (pista.tipo == kPistaRotacion) {
            pista.posicionFija = cursor.Vector();
        }
        const size_t tamClave = pista.tipo == kPistaRotacion         ? kTamClaveRotacion
                                : pista.tipo == kPistaTransformacion ? kTamClaveTransformacion
                                                                     : 0;
        // No keys are read for any other type, and the caller's Salir skips what the chunk still
        // holds.
        if (tamClave == 0) {
            return !cursor.Fallado();
        }
        // The key count is read before the type, so it can only be checked once the type has given
        // the size of a key.
        if (!cursor.Cabe(pista.numClaves, tamClave)) {
            return false;
        }
        for (int32_t i = 0; i < pista.numClaves; i++) {
            TClaveHueso clave;
            clave.frame = cursor.Natural();
            clave.rotacion = cursor.Cuaternion();
            if (pista.tipo == kPistaTransformacion) {
                clave.posicion = cursor.Vector();
            }
            pista.claves.push_back(clave);
        }
        return !cursor.Fallado();
    }

    bool LeerPistaVertices(TAnimacion& animacion) {
        const int32_t objeto = cursor.Entero();
        const int32_t frames = cursor.Entero();
        const int32_t vertices = cursor.Entero();
        if (objeto < 0 || objeto >= modelo.DarNumObjetos() || frames < 0 || vertices < 0) {
            return cursor.Fallar();
        }
        const TObjetoModelo& dueno = modelo.objetos[size_t(objeto)];
        // The vertex count is compared only for animated meshes, the one kind the cast is valid
        // for.
        if (dueno.tipo == kMallaAnimada &&
            static_cast<const TMallaAnimada*>(dueno.malla.get())->numVertices != vertices) {
            return cursor.Fallar();
        }
        TPistaVertices& pista = animacion.pistasVertices[size_t(objeto)];
        pista = TPistaVertices{};
        pista.numVertices = vertices;
        pista.minimo = cursor.Vector();
        pista.maximo = cursor.Vector();
        // A coordinate is one byte, so each side of the box is divided into 255 steps: a side of
        // 5.1 gives a scale of 0.02.
        const float k = 1.0f / 255.0f;
        pista.escala = CrearVector3((pista.maximo.x - pista.minimo.x) * k,
                                    (pista.maximo.y - pista.minimo.y) * k,
                                    (pista.maximo.z - pista.minimo.z) * k);
        // Three bytes per vertex and 4 for the frame number: with 10 vertices a frame takes 34
        // bytes in the file and 30 in memory.
        const size_t tamFrame = size_t(vertices) * 3;
        if (!cursor.Cabe(frames, 4 + uint64_t(tamFrame))) {
            return false;
        }
        // The frames are packed without their numbers, which go to numerosFrame. With 10 vertices,
        // frame entry 2 starts at byte 60.
        pista.bytes.resize(size_t(frames) * tamFrame);
        for (int32_t i = 0; i < frames; i++) {
            pista.numerosFrame.push_back(cursor.Entero());
            cursor.Bytes(pista.bytes.data() + size_t(i) * tamFrame, tamFrame);
        }
        return !cursor.Fallado();
    }

    CModelo& modelo;
    lectura_pba::CCursor cursor;
};

namespace {

// Opens the model file: "<name>_SM.pba" first when asked, else (or failing that) "<name>.pba".
CFichero* AbrirModelo(const char* carpeta, const char* nombre, int32_t flags, char* ruta) {
    // A missing "_SM" file is no error; the plain name is tried next, and `ruta` is left with the
    // last path built.
    if (flags & kCargaPrimeroSM) {
        std::snprintf(ruta, kTamRutaModelo, "%s%s_SM.pba", carpeta, nombre);
        if (CFichero* fichero = AbrirFichero(ruta, FICHERO_LECTURA_BINARIA)) {
            return fichero;
        }
    }
    // snprintf returns the length it wanted to write, so a path that did not fit is detected and
    // not opened cut short.
    const int escritos = std::snprintf(ruta, kTamRutaModelo, "%s%s.pba", carpeta, nombre);
    return escritos < kTamRutaModelo ? AbrirFichero(ruta, FICHERO_LECTURA_BINARIA) : nullptr;
}

}  // namespace

int CargarModeloPBA(CModelo* modelo, const char* carpeta, const char* nombre,
                    CCacheTexturas* cache, CRenderDevice* renderDevice,
                    plat::GfxSystem* directDraw, CGestorTexturasFuego* fuego, int32_t flags) {
    // What the model held before is ended first, even if the new file then turns out not to exist.
    modelo->End();
    modelo->cache = cache;
    modelo->renderDevice = renderDevice;
    modelo->directDraw = directDraw;
    modelo->fuego = fuego;
    // The flags and the render device must be in place before the reader runs, because it takes
    // both from the model.
    modelo->flagsCarga = flags;
    CFichero* fichero = AbrirModelo(carpeta, nombre, flags, modelo->ruta);
    if (fichero == nullptr) {
        return 1;
    }
    std::vector<uint8_t> datos;
    const bool leido = LeerEntero(fichero, &datos);
    // The file is closed before the result is looked at, so no path out of here leaves it open.
    CerrarFichero(fichero);
    // The bytes live only during this call; the reader copies what it keeps, so the model holds no
    // pointer into them. A failure at any point ends the model, so the caller does not get a
    // half-filled one.
    if (!leido || CLectorModeloPBA(*modelo, datos).Leer(carpeta) != 0) {
        modelo->End();
        return 1;
    }
    AvanzarPantallaCarga();
    // Set last, once every section has been read, so the mark is never on a partial model.
    modelo->cargado = true;
    return 0;
}
