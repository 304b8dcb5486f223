#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

namespace tabulex::filter {

// What the filter window's criteria controls hold at the moment "Filtrar" is
// pressed. The lists carry the texts of the checked items, in list order.
struct FilterCriteria {
  QDate desde;   // "Inicia"
  QDate hasta;   // "termina"
  bool inscritos = true;
  bool acreditados = false;
  bool atendidos = false;
  QStringList estados;  // authorization states that count
  QStringList alumnos;  // student statuses that count
  int edadBase = 0;     // 0: ages at the course's start, 1: at its end
  QString plantel;      // campus key: names the campus folder
};

}  // namespace tabulex::filter
