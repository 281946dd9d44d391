/*
 * Turns file names into full paths under the data root and answers whether a file exists, on disk
 * or in an archive. IniciarSistemaFicheros settles the base folder and passes the root to
 * AbrirArchivos, which loads the reader plugin, then fills the archive list that the lookups walk
 * in order. The archives are made and deleted by functions inside the plugin, so it has to stay
 * loaded as long as the list holds any. Root, plugin and list are shared by the whole program
 * without a lock.
 */
#include "base/SistemaFicheros.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "base/Registro.h"
#include "base/Texto.h"
#include "platform/Fs.h"
#include "zipdll/Unzip.h"

namespace {

char directorioBase[kTamRuta] = "";
char raizDatos[kTamRuta] = "";
void* biblioteca = nullptr;
zipdll::CreateUnzipFn crearArchivo = nullptr;
zipdll::DeleteUnzipFn borrarArchivo = nullptr;
bool iniciado = false;
std::string carpetaPrograma;

// Copies whole or not at all: a 256-character buffer takes up to 255 characters, and a longer text
// leaves it untouched.
bool Copiar(char* destino, size_t tamano, const char* origen) {
    size_t longitud = strlen(origen);
    if (longitud >= tamano) {
        return false;
    }
    memcpy(destino, origen, longitud + 1);
    return true;
}

bool EsSeparador(char c) {
    return c == '\\' || c == '/';
}

bool MismoCaracterDeRuta(char a, char b) {
    return (EsSeparador(a) && EsSeparador(b)) || MayusculaEspanol(a) == MayusculaEspanol(b);
}

// Loads the plugin at a path; false (nothing loaded) when it is not there or lacks its exports.
bool CargarBiblioteca(const std::string& ruta) {
    void* cargada = dlopen(plat::Resolve(ruta).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!cargada) {
        return false;
    }
    auto crear = reinterpret_cast<zipdll::CreateUnzipFn>(dlsym(cargada, zipdll::kCreateName));
    auto borrar = reinterpret_cast<zipdll::DeleteUnzipFn>(dlsym(cargada, zipdll::kDeleteName));
    if (!crear || !borrar) {
        dlclose(cargada);
        return false;
    }
    biblioteca = cargada;
    crearArchivo = crear;
    borrarArchivo = borrar;
    return true;
}

void CargarLectorArchivos() {
    std::string carpeta = carpetaPrograma.empty() ? plat::ProgramFolder() : carpetaPrograma;
    if (!CargarBiblioteca(std::string(raizDatos) + "\\" + zipdll::kPluginFile)) {
        CargarBiblioteca(carpeta + "/" + zipdll::kPluginFile);
    }
}

void DescargarLectorArchivos() {
    if (biblioteca) {
        dlclose(biblioteca);
    }
    biblioteca = nullptr;
    crearArchivo = nullptr;
    borrarArchivo = nullptr;
}

void EscribirFecha(char* fecha, const struct tm& t) {
    char texto[64];
    snprintf(texto, sizeof texto, "%02d/%02d/%04d %02d:%02d:%02d", t.tm_mday, t.tm_mon + 1,
             t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
    snprintf(fecha, kTamFechaFichero, "%.19s", texto);
}

// Unpacks a DOS date, whose seconds count in twos: the low half 0x6C8F gives hour 13, minute 36
// and 15 * 2 = 30 seconds. The year field counts from 1980 and tm_year from 1900, so 20 becomes
// 100 and is written as 2000.
void EscribirFechaDos(char* fecha, uint32_t dos) {
    struct tm t {};
    uint32_t dia = dos >> 16, hora = dos & 0xffff;
    t.tm_mday = int(dia & 31);
    t.tm_mon = int((dia >> 5) & 15) - 1;
    t.tm_year = int(dia >> 9) + 80;
    t.tm_hour = int(hora >> 11);
    t.tm_min = int((hora >> 5) & 63);
    t.tm_sec = int(hora & 31) * 2;
    EscribirFecha(fecha, t);
}

}  // namespace

CLista<zipdll::Archive*>& DarArchivos() {
    static CLista<zipdll::Archive*> archivos;
    return archivos;
}

int IniciarSistemaFicheros(const char* sufijo) {
    uint32_t tipo = 0;
    char* raiz = static_cast<char*>(CRegistro::LeerValorConRespaldo("Paths", "Raiz", &tipo, true));
    // The text is copied into base before LiberarValor releases the buffer. With no open registry
    // key the reader gives null and the current folder is used.
    std::string base = raiz && tipo == REG_TIPO_TEXTO ? raiz : plat::CurrentFolder();
    CRegistro::LiberarValor(raiz);
    if (!Copiar(directorioBase, sizeof directorioBase, base.c_str())) {
        directorioBase[0] = '\0';
        return 1;
    }
    return AbrirArchivos((base + (sufijo ? sufijo : "")).c_str());
}

int AbrirArchivos(const char* raiz) {
    // Closing comes first because the open archives need the plugin that made them; it happens
    // even when raiz is then refused.
    CerrarArchivos();
    if (!raiz || strlen(raiz) >= kTamRuta - 1) {
        return 1;
    }
    if (!directorioBase[0]) {
        Copiar(directorioBase, sizeof directorioBase, raiz);
    }
    Copiar(raizDatos, sizeof raizDatos, raiz);
    DarArchivos().Init();
    CargarLectorArchivos();
    if (biblioteca) {
        AbrirArchivosPorExtension(".zip");
        AbrirArchivosPorExtension(".pak");
    }
    iniciado = true;
    return 0;
}

void AbrirArchivosPorExtension(const char* extension) {
    if (!biblioteca || !extension) {
        return;
    }
    std::vector<plat::FileInfo> ficheros;
    plat::FindFiles(std::string(raizDatos) + "\\*" + extension, ficheros);
    for (const plat::FileInfo& fichero : ficheros) {
        zipdll::Archive* archivo = fichero.folder ? nullptr : crearArchivo();
        if (!archivo) {
            continue;
        }
        std::string ruta = plat::Resolve(std::string(raizDatos) + "\\" + fichero.name);
        // An archive joins the list only once open; failing either step, it is deleted here
        // because CerrarArchivos deletes only what the list holds.
        if (archivo->Open(ruta.c_str()) != 0 || !DarArchivos().Anyadir(archivo)) {
            borrarArchivo(archivo);
        }
    }
}

void CerrarArchivos() {
    if (iniciado && biblioteca) {
        CIteradorLista<zipdll::Archive*> it(&DarArchivos());
        for (; !it.Terminado(); it.Siguiente()) {
            borrarArchivo(it.DarElemento());
        }
        it.End();
        DarArchivos().Vaciar();
    }
    DescargarLectorArchivos();
    iniciado = false;
}

bool ArchivosAbiertos() {
    return iniciado;
}

bool HayLectorArchivos() {
    return biblioteca != nullptr;
}

const char* DarRaizDatos() {
    return raizDatos;
}

// A null or too long root becomes empty, and RutaBajoRaiz then passes accepted names through
// unchanged. Archives already open stay as they are.
void PonerRaizDatos(const char* raiz) {
    if (!raiz || !Copiar(raizDatos, sizeof raizDatos, raiz)) {
        raizDatos[0] = '\0';
    }
}

void DarDirectorioBase(char* salida) {
    if (salida) {
        Copiar(salida, kTamRuta, directorioBase);
    }
}

void PonerCarpetaPrograma(const char* carpeta) {
    carpetaPrograma = carpeta ? carpeta : "";
}

bool EsRutaAbsoluta(const char* ruta) {
    return ruta && plat::IsAbsolute(ruta);
}

int RutaBajoRaiz(const char* nombre, char* salida, size_t tamano) {
    if (!nombre || !*nombre || !salida || tamano == 0) {
        return 1;
    }
    if (!EsRutaAbsoluta(nombre) && plat::ClimbsOut(nombre)) {
        return 1;
    }
    if (EsRutaAbsoluta(nombre) || !raizDatos[0]) {
        return Copiar(salida, tamano, nombre) ? 0 : 1;
    }
    // snprintf returns the length the whole path needs: a root of 250 characters and a name of 10
    // need 261, which 256 cannot hold, so the result is 1.
    int escritos = snprintf(salida, tamano, "%s\\%s", raizDatos, nombre);
    return escritos >= 0 && size_t(escritos) < tamano ? 0 : 1;
}

bool EmpiezaPorCarpeta(const char* ruta, const char* carpeta, size_t longitud) {
    if (!ruta || !carpeta) {
        return false;
    }
    // Stopping at the end of ruta keeps the final test inside the text. For C:\Data, c:/data/x
    // matches, but C:\Database fails because a letter follows the seven characters.
    for (size_t i = 0; i < longitud; ++i) {
        if (!ruta[i] || !MismoCaracterDeRuta(ruta[i], carpeta[i])) {
            return false;
        }
    }
    return EsSeparador(ruta[longitud]);
}

const char* QuitarPrefijoRaiz(const char* nombre) {
    size_t longitud = strlen(raizDatos);
    if (longitud == 0 || !EmpiezaPorCarpeta(nombre, raizDatos, longitud)) {
        return nullptr;
    }
    return nombre + longitud + 1;
}

bool ExisteFichero(const char* nombre, char* fecha) {
    char ruta[kTamRuta];
    if (RutaBajoRaiz(nombre, ruta, sizeof ruta) != 0) {
        return false;
    }
    plat::FileInfo info;
    // The plain file wins; when Stat fails, the archives are asked with the name as given, not the
    // full path.
    if (plat::Stat(ruta, info) != plat::kFsOk) {
        return ExisteEnArchivos(nombre, fecha);
    }
    if (fecha) {
        time_t cuando = time_t(info.modified);
        struct tm local {};
        localtime_r(&cuando, &local);
        EscribirFecha(fecha, local);
    }
    return true;
}

bool ExisteEnArchivos(const char* nombre, char* fecha) {
    if (!nombre || !*nombre) {
        return false;
    }
    // Archive entries have root-relative names, so an absolute name under the root loses that
    // prefix; other names are tried as they are.
    const char* relativo = QuitarPrefijoRaiz(nombre);
    CIteradorLista<zipdll::Archive*> it(&DarArchivos());
    for (; !it.Terminado(); it.Siguiente()) {
        uint32_t dos = 0;
        if (it.DarElemento()->EntryDate(relativo ? relativo : nombre, &dos)) {
            if (fecha) {
                EscribirFechaDos(fecha, dos);
            }
            return true;
        }
    }
    return false;
}

zipdll::Archive* BuscarEnArchivos(const char* nombre, int* entrada) {
    if (!nombre || !*nombre) {
        return nullptr;
    }
    CIteradorLista<zipdll::Archive*> it(&DarArchivos());
    for (; !it.Terminado(); it.Siguiente()) {
        int resultado = it.DarElemento()->Locate(nombre, entrada);
        if (resultado == zipdll::kFound) {
            return it.DarElemento();
        }
        // Only a plain miss moves on to the next archive; any other result ends the search, so a
        // later archive does not stand in for an entry that failed to open.
        if (resultado != zipdll::kNotInArchive) {
            return nullptr;
        }
    }
    return nullptr;
}
