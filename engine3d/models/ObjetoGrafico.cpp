/*
 * Holds one placed model's scene state and passes posing, animation and texture work to its model
 * instance. Names and indices are resolved through the shared model, and the record or texture
 * found there is handed to the instance. The object is also a node of a doubly linked list whose
 * links live in the object itself, so Init, Desenlazar and the destructor have to keep its
 * neighbours and the list head consistent. Init comes first, since it supplies the model. Lookups
 * made without a model return fallback values instead of dereferencing it.
 */
#include "engine3d/models/ObjetoGrafico.h"

#include "engine3d/models/Modelo.h"

// Unlinking comes first, so no neighbour or list head keeps a pointer to the destroyed object.
CObjetoGrafico::~CObjetoGrafico() {
    Desenlazar();
    instancia.End();
}

int32_t CObjetoGrafico::Init(CModelo* nuevoModelo, CPoolMemoria* pool) {
    // A second Init on a linked object has to leave its old list before the fields are reset.
    Desenlazar();
    modelo = nuevoModelo;
    // With no current animation, the first MezclarAnimacion starts its animation outright.
    animacionActual = -1;
    tipoSombra = 0;
    transformacionCambiada = false;
    celdaX = celdaZ = celdasAncho = celdasFondo = 0;
    mitadAnchoSombra = mitadFondoSombra = 0.2f;
    color = 0xFFFFFF;
    segundoTipoSombra = -1;
    referenciaDibujo = nullptr;
    sombraRotacionCompleta = false;
    pajaroLibre = false;
    desplazamientoSombra = TVector3{};
    intensidadSombra = 1.0f;
    sombraSigueTerreno = false;
    balanceo = 0.0f;
    (void)instancia.Init(modelo, pool);
    iniciado = true;
    return 0;
}

void CObjetoGrafico::Desenlazar() {
    // An object never started, or already unlinked, passes through here unharmed, so the
    // destructor may follow an explicit call.
    if (!iniciado) {
        return;
    }
    QuitarDeLista();
    iniciado = false;
}

void CObjetoGrafico::QuitarDeLista() {
    // The head moves on only when this object is the first; from the middle, only the neighbours
    // are joined.
    if (lista != nullptr && lista->primero == this) {
        lista->primero = siguiente;
    }
    if (anterior != nullptr) {
        anterior->siguiente = siguiente;
    }
    if (siguiente != nullptr) {
        siguiente->anterior = anterior;
    }
    // Clearing the links makes a second call do nothing.
    siguiente = anterior = nullptr;
    lista = nullptr;
}

// The object must be out of any list, because its old links are overwritten, and `anteriorEnLista`
// must belong to `nuevaLista`.
void CObjetoGrafico::Enlazar(TListaObjetosGraficos* nuevaLista, CObjetoGrafico* anteriorEnLista) {
    lista = nuevaLista;
    anterior = anteriorEnLista;
    // The successor is read before the predecessor or head is redirected, or the rest of the list
    // would be lost. Putting B after A in A, C takes C from A first, giving A, B, C.
    siguiente = anterior != nullptr ? anterior->siguiente : lista->primero;
    if (anterior != nullptr) {
        anterior->siguiente = this;
    } else {
        lista->primero = this;
    }
    if (siguiente != nullptr) {
        siguiente->anterior = this;
    }
}

void CObjetoGrafico::PonerTransformacion(const TCuaternion& orientacion,
                                         const TVector3& posicion) {
    instancia.PonerTransformacion({orientacion, posicion});
    // The mark stays set until LimpiarTransformacionCambiada.
    transformacionCambiada = true;
}

int32_t CObjetoGrafico::IndiceValido(int32_t indice) const {
    // With 5 animations, 0 to 4 pass and 5 gives -1; without a model the count is 0, so every
    // index gives -1.
    return indice >= 0 && indice < DarNumAnimaciones() ? indice : -1;
}

void CObjetoGrafico::PonerAnimacion(int indice, int frameInicio, bool bucle, float velocidad) {
    animacionActual = IndiceValido(indice);
    instancia.PonerAnimacion(DarRegistroAnimacion(animacionActual), frameInicio, bucle,
                             velocidad);
}

void CObjetoGrafico::PonerAnimacionPorNombre(const char* nombre, int32_t frameInicio, bool bucle,
                                             float velocidad) {
    PonerAnimacion(DarIndiceAnimacion(nombre), frameInicio, bucle, velocidad);
}

void CObjetoGrafico::MezclarAnimacion(int indice, int frameInicio, bool bucle, int opciones,
                                      int duracion, float velocidad) {
    // There is nothing to blend from, so `opciones` and `duracion` are not used.
    if (animacionActual < 0) {
        PonerAnimacion(indice, frameInicio, bucle, velocidad);
        return;
    }
    animacionActual = IndiceValido(indice);
    instancia.MezclarAnimacion(DarRegistroAnimacion(animacionActual), frameInicio, bucle,
                               opciones, duracion, velocidad);
}

void CObjetoGrafico::MezclarAnimacionPorNombre(const char* nombre, int32_t frameInicio,
                                               bool bucle, int32_t opciones, int32_t duracion,
                                               float velocidad) {
    MezclarAnimacion(DarIndiceAnimacion(nombre), frameInicio, bucle, opciones, duracion,
                     velocidad);
}

void CObjetoGrafico::ActualizarAnimacion(uint32_t tiempo) { instancia.ActualizarAnimacion(tiempo); }

int CObjetoGrafico::DarIndiceAnimacion(const char* nombre) const {
    return modelo != nullptr ? modelo->DarIndiceAnimacion(nombre) : -1;
}

int CObjetoGrafico::DarNumFrames(int indice) const {
    const TAnimacion* animacion = DarRegistroAnimacion(indice);
    return animacion != nullptr ? animacion->numFrames : 0;
}

bool CObjetoGrafico::ExisteAnimacion(const char* nombre) const {
    return modelo != nullptr && modelo->ExisteAnimacion(nombre);
}

void CObjetoGrafico::PonerObjetoPorNombre(const char* nombre) {
    // Without a model the instance is set to object 0.
    PonerObjeto(modelo != nullptr ? modelo->DarIndiceObjeto(nombre) : 0);
}

int32_t CObjetoGrafico::DarNumObjetos() const {
    return modelo != nullptr ? modelo->DarNumObjetos() : 0;
}

TMallaModelo* CObjetoGrafico::DarRegistroObjeto(int32_t objeto) const {
    return modelo != nullptr ? modelo->DarRegistroObjeto(objeto) : nullptr;
}

int32_t CObjetoGrafico::DarNumTexturas() const {
    // The count is that of the object currently chosen, so it can change after PonerObjeto.
    return modelo != nullptr ? modelo->DarNumTexturas(instancia.DarObjeto()) : 0;
}

void CObjetoGrafico::PonerTextura(int hueco, int32_t variante) {
    if (hueco < 0 || hueco >= kHuecosTextura || modelo == nullptr) {
        return;
    }
    // Both values start as the slot's present ones and are passed by address for the model to
    // replace.
    CTextura* textura = instancia.DarTexturaHueco(hueco);
    int32_t indice = instancia.DarIndiceHueco(hueco);
    // A variant whose texture fails to load leaves the slot as it was.
    if (modelo->DarTexturaVariante(instancia.DarObjeto(), hueco, variante, &textura, &indice) ==
        0) {
        instancia.PonerHuecoTextura(hueco, textura, indice);
    }
}

void CObjetoGrafico::PonerSombras(int32_t primera, int32_t segunda) {
    tipoSombra = primera;
    segundoTipoSombra = segunda;
}

void CObjetoGrafico::PonerTamanyoSombra(float ancho, float alto) {
    // The arguments are stored as half sizes, without halving: 0.2 gives a shadow 0.4 across.
    mitadAnchoSombra = ancho;
    mitadFondoSombra = alto;
}

void CObjetoGrafico::PonerTinte(int32_t tinte) {
    // Zero stands for no tint and becomes white, so black cannot be asked for with 0.
    color = tinte != 0 ? uint32_t(tinte) : 0xFFFFFF;
}

void CObjetoGrafico::DarTransformacionHueso(int32_t hueso, TTransformacion* salida) {
    if (hueso < 0 || hueso >= instancia.DarNumHuesos()) {
        *salida = instancia.DarTransformacion();
        return;
    }
    // Bone transforms are read from the computed pose, so this must precede DarMundoHueso; it is
    // also why the method is not const.
    instancia.CalcularPose();
    *salida = instancia.DarMundoHueso(hueso);
}

int32_t CObjetoGrafico::DarIndiceHueso(const char* nombre) const {
    // The fallback is 0, not the -1 of DarIndiceAnimacion, so the result alone does not tell a
    // missing model from bone 0.
    return modelo != nullptr ? modelo->DarIndiceHueso(nombre) : 0;
}

int32_t CObjetoGrafico::DarNumAnimaciones() const {
    return modelo != nullptr ? modelo->DarNumAnimaciones() : 0;
}

const TAnimacion* CObjetoGrafico::DarRegistroAnimacion(int32_t indice) const {
    return modelo != nullptr ? modelo->DarAnimacion(indice) : nullptr;
}

void CObjetoGrafico::PonerCeldas(int32_t x, int32_t z, int32_t ancho, int32_t fondo) {
    celdaX = x;
    celdaZ = z;
    celdasAncho = ancho;
    celdasFondo = fondo;
}

void CObjetoGrafico::DarCeldas(int32_t* x, int32_t* z, int32_t* ancho, int32_t* fondo) const {
    *x = celdaX;
    *z = celdaZ;
    *ancho = celdasAncho;
    *fondo = celdasFondo;
}

void CObjetoGrafico::CopiarEstado(CObjetoGrafico& otro) {
    instancia.CopiarEstado(otro.instancia);
    // The index is copied unchecked and means the same animation only if both objects share a
    // model. Colour, cells, sway and the transform-changed mark are not copied.
    animacionActual = otro.animacionActual;
    tipoSombra = otro.tipoSombra;
    segundoTipoSombra = otro.segundoTipoSombra;
    mitadAnchoSombra = otro.mitadAnchoSombra;
    mitadFondoSombra = otro.mitadFondoSombra;
    desplazamientoSombra = otro.desplazamientoSombra;
    intensidadSombra = otro.intensidadSombra;
}
