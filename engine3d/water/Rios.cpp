#include "engine3d/water/Rios.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/Fichero.h"
#include "engine3d/water/LectorAgua.h"

namespace {

constexpr size_t kTamCabecera = 6;
constexpr size_t kTamVerticeRio = 24;
constexpr size_t kPixelsTexturaRio = 256 * 256;
constexpr uint32_t kIntervaloRefresco = 100;

struct TCabecera {
    uint16_t identificador = 0;
    size_t fin = 0;
};

// A chunk header whose size holds the header and ends inside the bytes.
bool LeerCabecera(CLectorAgua* lector, TCabecera* cabecera) {
    const size_t inicio = lector->DarPosicion();
    uint32_t tamano = 0;
    if (!lector->LeerU16(&cabecera->identificador) || !lector->LeerU32(&tamano)) return false;
    if (tamano < kTamCabecera || tamano > lector->DarRestante() + kTamCabecera) return false;
    cabecera->fin = inicio + tamano;
    return true;
}

bool LeerVertice(CLectorAgua* lector, TVerticeRio* v) {
    return lector->LeerFloat(&v->x) && lector->LeerFloat(&v->y) && lector->LeerFloat(&v->z) &&
           lector->LeerU32(&v->color) && lector->LeerFloat(&v->u) && lector->LeerFloat(&v->v);
}

float Limitar(float flujo) { return std::isnan(flujo) ? 0.0f : std::clamp(flujo, -1.0f, 1.0f); }

}  // namespace

int CRios::Cargar(const char* nombre, int32_t nuevoAncho, int32_t nuevoAlto, bool altaCalidad) {
    End();
    std::vector<uint8_t> datos;
    const int leido = LeerConFichero(nombre, [&](CFichero* fichero) {
        const int64_t tamano = fichero->DarTamano();
        if (tamano < 0) return 1;
        datos.resize(static_cast<size_t>(tamano));
        return fichero->Leer(datos.data(), 1, datos.size()) == datos.size() ? 0 : 1;
    });
    if (leido != 0) return 1;
    return CargarDeMemoria(datos.data(), datos.size(), nuevoAncho, nuevoAlto, altaCalidad);
}

int CRios::CargarDeMemoria(const uint8_t* datos, size_t tamano, int32_t nuevoAncho,
                           int32_t nuevoAlto, bool altaCalidad) {
    End();
    ancho = nuevoAncho;
    alto = nuevoAlto;
    CLectorAgua lector(datos, tamano);
    int32_t version = 0;
    TCabecera principal;
    if (!lector.LeerI32(&version) || version != kVersionRios || !LeerCabecera(&lector, &principal) ||
        principal.identificador != kBloqueRios || LeerTexturas(&lector, altaCalidad) != 0 ||
        LeerRios(&lector) != 0) {
        End();
        return 1;
    }
    for (int32_t i = 0; i < static_cast<int32_t>(texturas.size()); i++) ordenRefresco.push_back(i);
    cargado = true;
    return 0;
}

int CRios::LeerTexturas(CLectorAgua* lector, bool altaCalidad) {
    int32_t n = 0;
    if (!lector->LeerCuenta(&n, kTamCabecera + 4 * kPixelsTexturaRio)) return 1;
    std::vector<uint32_t> pixels(kPixelsTexturaRio);
    for (int32_t i = 0; i < n; i++) {
        TCabecera cabecera;
        TTexturaRio registro;
        if (!LeerCabecera(lector, &cabecera)) return 1;
        registro.posicionPixels = lector->DarPosicion();
        for (uint32_t& pixel : pixels) {
            if (!lector->LeerU32(&pixel)) return 1;
        }
        if (lector->DarPosicion() > cabecera.fin || !lector->IrA(cabecera.fin)) return 1;
        if (altaCalidad)
            registro.textura = std::make_unique<CTexturaRio256>();
        else
            registro.textura = std::make_unique<CTexturaRio128>();
        registro.textura->Init(pixels.data());
        registro.indice = i;
        texturas.push_back(std::move(registro));
    }
    return 0;
}

int CRios::LeerRios(CLectorAgua* lector) {
    int32_t n = 0;
    if (!lector->LeerCuenta(&n, kTamCabecera + 32 + 5 * 4 + 4)) return 1;
    rios.resize(static_cast<size_t>(n));
    for (TRio& rio : rios) {
        TCabecera cabecera;
        int32_t noUsado = 0;
        int32_t numVertices = 0;
        int32_t numIndices = 0;
        if (!LeerCabecera(lector, &cabecera) || !lector->Leer(rio.nombre, sizeof(rio.nombre)) ||
            !lector->LeerFloat(&rio.flujoU) || !lector->LeerFloat(&rio.flujoV) ||
            !lector->LeerI32(&noUsado) || !lector->LeerI32(&rio.textura) ||
            !lector->LeerCuenta(&numVertices, kTamVerticeRio) || numVertices > 65536) {
            return 1;
        }
        rio.nombre[sizeof(rio.nombre) - 1] = '\0';
        rio.flujoU = Limitar(rio.flujoU);
        rio.flujoV = Limitar(rio.flujoV);
        // A texture the file does not hold leaves the river untextured.
        if (rio.textura < 0 || rio.textura >= static_cast<int32_t>(texturas.size())) rio.textura = -1;
        rio.posicionVertices = lector->DarPosicion();
        rio.vertices.resize(static_cast<size_t>(numVertices));
        for (TVerticeRio& v : rio.vertices) {
            if (!LeerVertice(lector, &v)) return 1;
        }
        if (!lector->LeerCuenta(&numIndices, 2)) return 1;
        rio.indices.resize(static_cast<size_t>(numIndices));
        for (uint16_t& indice : rio.indices) {
            if (!lector->LeerU16(&indice) || indice >= numVertices) return 1;
        }
        if (lector->DarPosicion() > cabecera.fin || !lector->IrA(cabecera.fin)) return 1;
        rio.iluminados = rio.vertices;
        rio.luces.resize(rio.vertices.size());
        rio.minimo = rio.maximo = rio.vertices.empty() ? TVector3{} : CrearVector3(rio.vertices[0].x, rio.vertices[0].y, rio.vertices[0].z);
        for (size_t i = 0; i < rio.vertices.size(); i++) {
            const TVerticeRio& v = rio.vertices[i];
            rio.minimo = CrearVector3(std::min(rio.minimo.x, v.x), std::min(rio.minimo.y, v.y), std::min(rio.minimo.z, v.z));
            rio.maximo = CrearVector3(std::max(rio.maximo.x, v.x), std::max(rio.maximo.y, v.y), std::max(rio.maximo.z, v.z));
            rio.luces[i] = IndiceLuz(v.x, v.z);
        }
    }
    return 0;
}

void CRios::End() {
    cargado = false;
    rios.clear();
    texturas.clear();
    ordenRefresco.clear();
    luz = nullptr;
    tamanoLuz = 0;
    tiempoActual = 0;
}

int32_t CRios::IndiceLuz(float x, float z) const {
    const auto c = static_cast<int32_t>(x);
    const auto r = static_cast<int32_t>(z);
    int32_t mejorI = 0;
    int32_t mejorJ = 0;
    float mejor = 0.0f;
    for (int32_t k = 0; k < 9; k++) {
        const int32_t i = k / 3;
        const int32_t j = k % 3;
        const float dx = static_cast<float>(c) + static_cast<float>(i) * 0.5f - x;
        const float dz = static_cast<float>(r) + static_cast<float>(j) * 0.5f - z;
        const float d = dx * dx + dz * dz;
        if (k == 0 || d < mejor) {
            mejor = d;
            mejorI = i;
            mejorJ = j;
        }
    }
    const int32_t s = 2 * ancho + 1;
    const int32_t fila = r < 0 ? 0 : (r >= alto ? (2 * alto - 2) * s : 2 * r * s);
    const int32_t columna = c < 0 ? 0 : (c >= ancho ? 2 * ancho - 2 : 2 * c);
    return fila + columna + mejorJ * s + mejorI;
}

void CRios::Actualizar(uint32_t tiempo) {
    for (auto it = ordenRefresco.begin(); it != ordenRefresco.end(); ++it) {
        TTexturaRio& registro = texturas[static_cast<size_t>(*it)];
        const uint32_t pasado = tiempo - registro.ultimoRefresco;
        if (registro.usuarios < 1 || pasado < kIntervaloRefresco) continue;
        registro.textura->MarcarCambio();
        registro.ultimoRefresco = tiempo - pasado % kIntervaloRefresco;
        ordenRefresco.splice(ordenRefresco.end(), ordenRefresco, it);
        break;
    }
    tiempoActual = tiempo;
}

void CRios::Preparar(const std::vector<bool>& visibles, const int32_t* ondulacion) {
    for (TTexturaRio& registro : texturas) registro.usuarios = 0;
    for (size_t i = 0; i < rios.size(); i++) {
        TRio& rio = rios[i];
        rio.visible = i < visibles.size() && visibles[i];
        if (!rio.visible || rio.textura < 0) continue;
        TTexturaRio& registro = texturas[static_cast<size_t>(rio.textura)];
        registro.usuarios++;
        registro.textura->Actualizar(ondulacion);
    }
}

void CRios::PonerLuz(const uint8_t* tabla, size_t tamano) {
    luz = tabla;
    tamanoLuz = tamano;
    for (TRio& rio : rios) rio.pendienteLuz = true;
}

void CRios::PrepararDibujo(TRio* rio) {
    if (rio->pendienteLuz && luz) Iluminar(rio);
    // A long gap (a pause, a load) advances the flow by its remainder of a second only.
    const uint32_t dt = (tiempoActual - rio->ultimoFlujo) % 1000u;
    rio->desplazamientoU += static_cast<float>(dt) * 0.001f * rio->flujoU;
    rio->desplazamientoV += static_cast<float>(dt) * 0.001f * rio->flujoV;
    rio->ultimoFlujo = tiempoActual;
}

void CRios::Iluminar(TRio* rio) const {
    for (size_t i = 0; i < rio->vertices.size(); i++) {
        const auto indice = static_cast<size_t>(rio->luces[i]);
        const uint32_t l = indice < tamanoLuz ? luz[indice] : 255u;
        const uint32_t c = rio->vertices[i].color;
        const uint32_t rojo = (((c >> 16) & 0xFF) * l) >> 8;
        const uint32_t verde = (((c >> 8) & 0xFF) * l) >> 8;
        const uint32_t azul = ((c & 0xFF) * l) >> 8;
        rio->iluminados[i].color = (c & 0xFF000000u) | (rojo << 16) | (verde << 8) | azul;
    }
    rio->pendienteLuz = false;
}
