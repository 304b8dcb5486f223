#include "SystemErrorText.h"

#include <cerrno>

namespace tabulex {

std::string systemErrorText(int errnum) {
  switch (errnum) {
    case EACCES:
    case EPERM:
      return "Permiso denegado";
    case ENOENT:
      return "No existe el archivo o el directorio";
    case ENOTDIR:
      return "No es un directorio";
    case EISDIR:
      return "Es un directorio";
    case EROFS:
      return "Sistema de archivos de solo lectura";
    case ENOSPC:
      return "No queda espacio en el dispositivo";
#ifdef EDQUOT  // not in the Windows C library
    case EDQUOT:
      return "Se ha excedido la cuota de disco";
#endif
    case EFBIG:
      return "Archivo demasiado grande";
    case ENAMETOOLONG:
      return "Nombre de archivo demasiado largo";
    case EMFILE:
    case ENFILE:
      return "Demasiados archivos abiertos";
    case EIO:
      return "Error de entrada/salida";
    case EBUSY:
    case ETXTBSY:
      return "El archivo está en uso";
    case EEXIST:
      return "El archivo ya existe";
    case ELOOP:
      return "Demasiados niveles de enlaces simbólicos";
    case ENOMEM:
      return "No hay memoria suficiente";
    case EINVAL:
      return "Argumento no válido";
    case EOVERFLOW:
      return "Valor demasiado grande para el tipo de datos";
    case ENXIO:
    case ENODEV:
      return "No existe el dispositivo";
#ifdef ESTALE
    case ESTALE:
      return "Referencia de archivo de red caducada";
#endif
    case ETIMEDOUT:
      return "Se agotó el tiempo de espera";
    case EAGAIN:
      return "Recurso no disponible temporalmente";
    case EINTR:
      return "Llamada interrumpida";
    case EXDEV:
      return "Enlace entre dispositivos no válido";
    case ENOTEMPTY:
      return "El directorio no está vacío";
    case EBADF:
      return "Descriptor de archivo no válido";
    case ENOTSUP:
      return "Operación no admitida";
    case ENOLCK:
      return "No hay bloqueos disponibles";
#ifdef EHOSTDOWN
    case EHOSTDOWN:
#endif
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
      return "La red o el servidor no están disponibles";
    case 0:
      return "error desconocido";
    default:
      return "error del sistema " + std::to_string(errnum);
  }
}

}  // namespace tabulex
